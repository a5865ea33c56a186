/*
 * Runs real children, mostly through /bin/sh, and checks both what the runner reports and what is
 * left running. The cases cover capped output and exit codes, paths that are not absolute, a
 * deadline, a cancel, output held open after the exit, and variables withheld from the child.
 * Where descendants must be dead, the script writes their process ids to a file in a fresh
 * temporary directory, and `ended` then waits on those ids.
 */
#include "internal/adapter/probe/runner.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "internal/base/process_tree.hpp"

namespace vantrel::adapter::probe {
namespace {

base::Result<Output> sh(const base::Context& ctx, const std::string& script) {
  return probe::Run(ctx, "/bin/sh", {"-c", script});
}

// True once the process is gone or has at least ended (a zombie), within a
// limit a loaded machine keeps.
bool ended(pid_t pid) {
  // A pidfd becomes readable when its process ends, even before it is reaped, whereas kill with
  // signal 0 succeeds on a zombie as well. ESRCH means that the process is already gone.
  const int fd = base::PidfdOpen(pid);
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  const bool done = ::poll(&p, 1, 30000) == 1;
  ::close(fd);
  return done;
}

TEST(ProbeStart, OutputsAndExitCodes) {
  const base::Context bg = base::Context::Background();
  // Three times the cap. That head still exits with 0 shows the excess was read and dropped, since
  // otherwise it would block or fail on its pipe.
  auto big = sh(bg, "head -c 3145728 /dev/zero");
  ASSERT_TRUE(big) << big.error().Message();
  EXPECT_EQ(big->Stdout.size(), kOutputLimit);
  EXPECT_TRUE(big->Truncated);
  EXPECT_EQ(big->ExitCode, 0);

  auto two = sh(bg, "echo out; echo err >&2; exit 2");
  ASSERT_TRUE(two) << two.error().Message();
  EXPECT_EQ(two->Stdout, "out\n");
  EXPECT_EQ(two->Stderr, "err\n");
  EXPECT_EQ(two->ExitCode, 2);
  EXPECT_FALSE(two->Truncated);

  auto killed = sh(bg, "kill -9 $$");
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->ExitCode, -1);
}

TEST(ProbeStart, RelativePathStartsNothing) {
  const char* marker = "/tmp/vantrel-runner-relative";
  // A marker left by an earlier run would fail the last check.
  std::filesystem::remove(marker);
  auto got = probe::Run(base::Context::Background(), "curl", {});
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), ErrNotAbsolute));
  EXPECT_EQ(got.error().Message(),
            "an executable has to be an absolute path, not a name for somebody else's PATH to "
            "resolve: \"curl\"");
  auto dotted =
      probe::Run(base::Context::Background(), "./sh", {"-c", std::string("touch ") + marker});
  ASSERT_FALSE(dotted);
  EXPECT_TRUE(base::Is(dotted.error(), ErrNotAbsolute));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// Past its deadline the child is stopped, and so are a grandchild in its
// group and one that left the group with setsid.
TEST(ProbeStart, DeadlineEndsTheWholeTree) {
  char dir[] = "/tmp/vantrel-runner-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string pids = std::string(dir) + "/pids";
  auto scope = base::WithTimeout(base::Context::Background(), std::chrono::seconds(1));
  const auto began = std::chrono::steady_clock::now();
  // The first echo finishes before setsid starts, so its > cannot wipe the second id. exec keeps
  // the id from $$ for the sleep itself, and wait holds the shell until the deadline. The early
  // "partial" must not pass for an answer.
  auto got = sh(scope.ctx(), "sleep 100 & echo $! >" + pids + "; setsid sh -c 'echo $$ >>" + pids +
                                 "; exec sleep 100' & echo partial; wait");
  const auto took = std::chrono::steady_clock::now() - began;
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), base::DeadlineExceeded));
  EXPECT_EQ(got.error().Message(),
            "/bin/sh was stopped before it answered: context deadline exceeded");
  EXPECT_LT(took, std::chrono::seconds(20)) << "the sleeps were waited for";

  std::ifstream in(pids);
  std::vector<pid_t> grandchildren;
  for (pid_t pid; in >> pid;) grandchildren.push_back(pid);
  // Without this count an empty file would let the loop below pass with nothing checked.
  ASSERT_EQ(grandchildren.size(), 2u);
  for (pid_t pid : grandchildren) EXPECT_TRUE(ended(pid)) << pid;
  std::filesystem::remove_all(dir);
}

TEST(ProbeStart, CancelledContext) {
  auto scope = base::WithCancel(base::Context::Background());
  std::jthread cancel([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scope.Cancel();
  });
  auto got = sh(scope.ctx(), "sleep 100");
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), base::Canceled));

  // The context is already done, so Start hands back its error as it stands, without the wrapping
  // that the first case gets.
  auto before = sh(scope.ctx(), "exit 0");
  ASSERT_FALSE(before);
  EXPECT_TRUE(before.error().SameAs(base::Canceled));
}

// An exit 0 whose output a descendant keeps open is no answer; the keeper is
// ended once the grace has run out.
TEST(ProbeStart, OutputLeftOpenAfterExit) {
  char dir[] = "/tmp/vantrel-runner-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string pidFile = std::string(dir) + "/keeper";
  // The background sleep inherits the shell's standard output, so the pipe stays open after the
  // shell has exited with 0.
  auto got = sh(base::Context::Background(), "sleep 100 & echo $! >" + pidFile);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().Message(),
            "/bin/sh left its output open after it was gone, and this program waited 2s for it: "
            "its output was "
            "still held open when the wait for it ended");
  pid_t keeper = 0;
  std::ifstream(pidFile) >> keeper;
  ASSERT_GT(keeper, 0);
  EXPECT_TRUE(ended(keeper)) << "the keeper " << keeper << " still runs";
  std::filesystem::remove_all(dir);
}

TEST(ProbeWithout, WithholdsNamesWhateverTheirCase) {
  // "=C:=C:\x" has the name "=C:", which "=c:" matches, and "odd", having no "=", is a name as a
  // whole. SSL_CERT_FILEX merely shares a prefix and stays.
  const std::vector<std::string> env = {"PATH=/bin", "ssl_cert_file=/a", "SSL_CERT_FILE=/b",
                                        "=C:=C:\\x", "=D:=D:\\y",        "SSL_CERT_FILEX=/c",
                                        "odd"};
  EXPECT_EQ(EnvironmentWithout(env, {"SSL_CERT_FILE", "=c:", "ODD"}),
            (std::vector<std::string>{"PATH=/bin", "=D:=D:\\y", "SSL_CERT_FILEX=/c"}));

  // The second half goes through a real child. Both variables are unset before the checks, because
  // a failed ASSERT leaves the test at once.
  ASSERT_EQ(::setenv("VANTREL_WITHHELD", "1", 1), 0);
  ASSERT_EQ(::setenv("VANTREL_KEPT", "1", 1), 0);
  auto got = Without({"vantrel_withheld"})(base::Context::Background(), "/usr/bin/env", {});
  ::unsetenv("VANTREL_WITHHELD");
  ::unsetenv("VANTREL_KEPT");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Stdout.find("VANTREL_WITHHELD"), std::string::npos);
  EXPECT_NE(got->Stdout.find("VANTREL_KEPT=1"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::adapter::probe
