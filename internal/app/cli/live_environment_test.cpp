/*
 * Tests the live environment against the real system. Checks of standard input run in a forked
 * child, so that replacing descriptor 0 does not disturb the test process, and the child's exit
 * status carries the verdict back. The rest checks that the record is filled, which probes are
 * registered, how PATH is split and how a failed write is reported.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/trust_probes.hpp"

namespace vantrel::app::cli {
namespace {

// Runs `check` in a child whose standard input is `fd`; true when it passed.
template <class Check>
bool WithStandardInput(int fd, Check check) {
  // An expectation failing in the child would be lost to the parent, so `check` returns a bool
  // that becomes exit code 0 or 1. A child killed by a signal counts as failed.
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, 0);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LiveStandardInput, ATerminalOrTheNullDeviceHasNothingPiped) {
  int null = open("/dev/null", O_RDONLY);
  EXPECT_TRUE(WithStandardInput(null, [] {
    StandardInput in = LiveEnvironment().stdin();
    // Both halves matter: the error says nothing was piped, yet a reader is still supplied.
    return base::Is(in.err, ErrNothingPiped) && in.reader != nullptr;
  }));
  close(null);
}

TEST(LiveStandardInput, APipeIsReadAndStandardInputStaysOpen) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "saved", 5), 5);
  // Closed before the fork so that no process holds the write end; otherwise ReadAll would wait
  // for more after the five bytes.
  close(p[1]);
  EXPECT_TRUE(WithStandardInput(p[0], [] {
    StandardInput in = LiveEnvironment().stdin();
    if (in.err) return false;
    auto all = adapter::file::ReadAll(*in.reader);
    // Destroying the reader closes its copy; the check on descriptor 0 must come after this to
    // show that the original survived.
    in.reader.reset();
    return all && *all == "saved" && fcntl(0, F_GETFD) != -1;
  }));
  close(p[0]);
}

TEST(LiveEnvironment, FillsEveryFieldThisBuildHas) {
  Environment env = LiveEnvironment();
  EXPECT_TRUE(env.stdout && env.stderr && env.capability && env.now && env.lookupEnv &&
              env.writeFile && env.openFile && env.stdin && env.sources && env.queryID && env.system &&
              env.connect && env.shake && env.trustProbes && env.nameservers && env.exchange && env.challengeProxy &&
              env.evaluateScript && env.systemProxy);
  EXPECT_EQ(env.platform.OS, "linux");
  EXPECT_TRUE(env.privilege.Valid());
}

TEST(LiveEnvironment, RegistersTheProbesThisBuildHas) {
  std::vector<std::string> keys;
  for (const auto& [key, probe] : LiveEnvironment().trustProbes(false)) keys.push_back(key);
  // The exact comparison means that adding or removing a probe has to change this list too.
  EXPECT_EQ(keys, (std::vector<std::string>{"curl", "python", "system-store"}));
}

TEST(PathDirectories, SplitsAtColonsAndDropsEmptyEntries) {
  EXPECT_EQ(PathDirectories(std::nullopt), std::vector<std::string>{});
  EXPECT_EQ(PathDirectories(""), std::vector<std::string>{});
  // The leading, doubled and trailing colons each make an empty entry, which a shell would take as
  // the current folder.
  EXPECT_EQ(PathDirectories(":/usr/bin::/bin:"), (std::vector<std::string>{"/usr/bin", "/bin"}));
  EXPECT_EQ(PathDirectories("/opt/a b/bin"), std::vector<std::string>{"/opt/a b/bin"});
}

TEST(DescriptorWriter, AFullDeviceIsAnErrorNamingTheStream) {
  // On Linux each write to /dev/full fails for lack of space, which gives a dependable error
  // without filling a disk.
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  base::Error err = DescriptorWriter(full, "/dev/stdout")("report");
  close(full);
  EXPECT_EQ(err.Message(), "write /dev/stdout: no space left on device");
}

}  // namespace
}  // namespace vantrel::app::cli
