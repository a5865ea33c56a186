#include "internal/base/spawn.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

#include "internal/base/process_tree.hpp"

namespace vantrel::base {
namespace {

Child shell(const std::string& script, bool stdinPipe = false) {
  auto child = Spawn({"/bin/sh", {"-c", script}, std::nullopt, stdinPipe});
  if (!child) ADD_FAILURE() << child.error().Message();
  return std::move(*child);
}

// Reads one stream until its end or until `ms` pass without data.
std::string drain(int fd, int ms = 5000) {
  std::string got;
  char buffer[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return got;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

// Reads `count` lines of process ids from the child's standard output.
std::vector<pid_t> pidsFrom(const Child& child, int count) {
  std::vector<pid_t> pids;
  std::string pending;
  char c;
  while (static_cast<int>(pids.size()) < count && ::read(child.Stdout(), &c, 1) == 1) {
    if (c != '\n') {
      pending += c;
      continue;
    }
    pids.push_back(std::stoi(pending));
    pending.clear();
  }
  return pids;
}

bool endsWithin(int pidfd, int ms) {
  pollfd p{pidfd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1;
}

TEST(Spawn, ExitCodesAndLargeOutput) {
  Child big = shell("head -c 3145728 /dev/zero; echo done >&2");
  EXPECT_EQ(drain(big.Stdout()).size(), 3145728u);
  EXPECT_EQ(drain(big.Stderr()), "done\n");
  EXPECT_EQ(big.Wait(), 0);
  EXPECT_EQ(big.Wait(), 0);

  EXPECT_EQ(shell("exit 2").Wait(), 2);
  EXPECT_EQ(shell("kill -9 $$").Wait(), -1);
}

TEST(Spawn, ProgramThatCannotStart) {
  auto missing = Spawn({"/nonexistent/program", {}, std::nullopt, false});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Message(),
            "could not start /nonexistent/program: no such file or directory");
  auto folder = Spawn({"/tmp", {}, std::nullopt, false});
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().Message(), "could not start /tmp: permission denied");
}

TEST(Spawn, EnvironmentGivenOrInherited) {
  Child exact = *Spawn({"/usr/bin/env", {}, std::vector<std::string>{"A=1", "B=two words"}, false});
  EXPECT_EQ(drain(exact.Stdout()), "A=1\nB=two words\n");
  EXPECT_EQ(exact.Wait(), 0);

  ASSERT_EQ(::setenv("VANTREL_SPAWN_TEST", "inherited", 1), 0);
  Child inherit = shell("echo \"$VANTREL_SPAWN_TEST\"");
  EXPECT_EQ(drain(inherit.Stdout()), "inherited\n");
  inherit.Wait();
  ::unsetenv("VANTREL_SPAWN_TEST");
}

TEST(Spawn, StandardInputIsNullOrAPipe) {
  Child null = shell("cat; echo end");
  EXPECT_EQ(drain(null.Stdout()), "end\n");
  null.Wait();

  Child piped = shell("read line; echo \"got $line\"", true);
  ASSERT_EQ(::write(piped.Stdin(), "hello\n", 6), 6);
  piped.CloseStdin();
  EXPECT_EQ(drain(piped.Stdout()), "got hello\n");
  piped.Wait();
}

// The child starts clean: its own group, nothing blocked or ignored, and only
// the standard descriptors, whatever this process holds or blocks.
TEST(Spawn, ChildStartsClean) {
  sigset_t usr1, old;
  ::sigemptyset(&usr1);
  ::sigaddset(&usr1, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &usr1, &old);
  auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
  const int stray = ::dup(1);

  Child status =
      *Spawn({"/bin/grep", {"-E", "^Sig(Blk|Ign)", "/proc/self/status"}, std::nullopt, false});
  Child fds = *Spawn({"/bin/ls", {"/proc/self/fd"}, std::nullopt, false});
  auto stat = ReadProcessStat(status.Pid());

  ::close(stray);
  ::signal(SIGPIPE, oldPipe);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);

  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->group, status.Pid());
  const std::string sig = drain(status.Stdout());
  ASSERT_EQ(sig.substr(0, sig.find('\n') + 1), "SigBlk:\t0000000000000000\n");
  const std::string ignoredPrefix = "SigIgn:\t";
  const std::size_t at = sig.find(ignoredPrefix);
  ASSERT_NE(at, std::string::npos);
  // What this process's own starter ignored among glibc's reserved signals
  // (32 up to SIGRTMIN) cannot be reset through glibc; every other one is.
  std::uint64_t ignored = std::stoull(sig.substr(at + ignoredPrefix.size(), 16), nullptr, 16);
  for (int reserved = 32; reserved < SIGRTMIN; ++reserved) ignored &= ~(1ULL << (reserved - 1));
  EXPECT_EQ(ignored, 0u) << sig;
  // ls holds one more descriptor of its own: the listed directory.
  EXPECT_EQ(drain(fds.Stdout()), "0\n1\n2\n3\n");
  status.Wait();
  fds.Wait();
}

// A grandchild in the child's group and one that left it with setsid are
// both ended with the child, which is still running.
TEST(Spawn, EndTreeEndsGroupAndEscapedDescendants) {
  Child child = shell("sleep 100 & echo $!; setsid sh -c 'echo $$; exec sleep 100' & wait");
  const std::vector<pid_t> grandchildren = pidsFrom(child, 2);
  ASSERT_EQ(grandchildren.size(), 2u);
  std::vector<int> pidfds;
  for (pid_t pid : grandchildren) pidfds.push_back(PidfdOpen(pid));
  ASSERT_GE(pidfds[0], 0);
  ASSERT_GE(pidfds[1], 0);
  auto escaped = ReadProcessStat(grandchildren[1]);
  ASSERT_TRUE(escaped);
  EXPECT_NE(escaped->group, child.Pid());

  child.EndTree();
  EXPECT_EQ(child.Wait(), -1);
  for (int fd : pidfds) {
    EXPECT_TRUE(endsWithin(fd, 5000));
    ::close(fd);
  }
}

// After an exit 0 a descendant may still hold the output pipe open; ending
// the tree ends it, whether it stayed in the group or left it.
TEST(Spawn, EndTreeAfterExitEndsWhoeverHoldsThePipe) {
  for (const char* keeper : {"sleep 100 &", "setsid sleep 100 &"}) {
    SCOPED_TRACE(keeper);
    Child child = shell(std::string(keeper) + " exit 0");
    ASSERT_TRUE(endsWithin(child.PidFd(), 5000));
    pollfd open{child.Stdout(), POLLIN, 0};
    EXPECT_EQ(::poll(&open, 1, 0), 0) << "the pipe should still be held";

    child.EndTree();
    EXPECT_EQ(drain(child.Stdout()), "");
    pollfd closed{child.Stdout(), POLLIN, 0};
    EXPECT_EQ(::poll(&closed, 1, 0), 1);
    EXPECT_EQ(child.Wait(), 0);
  }
}

// A process that spawns in its first moments shares its child's start tick;
// ending the child's tree must still leave that process alive.
TEST(Spawn, EndTreeSparesACallerOfTheSameTick) {
  for (const char* script : {"exec sleep 100", "sleep 100 & exit 0"}) {
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(testing::Message() << script << ", round " << round);
      const pid_t caller = ::fork();
      ASSERT_GE(caller, 0);
      if (caller == 0) {
        auto child = Spawn({"/bin/sh", {"-c", script}, std::nullopt, false});
        if (!child) ::_exit(2);
        child->EndTree();
        child->Wait();
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(caller, &status, 0), caller);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "the caller ended with status " << status;
    }
  }
}

TEST(Spawn, DestroyingAnUnwaitedChildKillsIt) {
  int pidfd = -1;
  {
    Child child = shell("sleep 100");
    pidfd = ::dup(child.PidFd());
  }
  EXPECT_TRUE(endsWithin(pidfd, 5000));
  ::close(pidfd);
}

}  // namespace
}  // namespace vantrel::base
