/*
 * Checks interrupt handling at two levels. The Watcher tests feed OnTheSecond a scripted list of
 * answers in this process and record what it calls. The Interrupts tests fork a child that runs
 * MainCode, send it real SIGINTs and compare its exit code and both output streams. A last test,
 * also in a child, checks how a closed standard output is filled.
 */
#include "internal/app/cli/interrupt.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <string>

#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/main.hpp"

namespace vantrel::app::cli {
namespace {

// Stands in for the three callbacks and the wait. Each entry of `interrupts` answers one wait:
// true is an interrupt, false a stop.
struct Watcher {
  std::deque<bool> interrupts{};
  std::string err{};
  int cancels = 0;
  std::optional<int> left{};

  void Run() {
    OnTheSecond(
        [this] {
          // front() on an empty deque is undefined, so a script must hold an answer for each wait.
          // With {true, true} the loop has to stop after `leave`, even though this `leave` returns
          // where _exit would not.
          bool next = interrupts.front();
          interrupts.pop_front();
          return next;
        },
        [this](std::string_view text) {
          err += text;
          return base::Error{};
        },
        [this] { ++cancels; }, [this](int code) { left = code; });
  }
};

TEST(OnTheSecond, TheFirstInterruptOnlyCancels) {
  Watcher w{.interrupts = {true, false}};
  w.Run();
  EXPECT_EQ(w.cancels, 1);
  EXPECT_FALSE(w.left.has_value());
  EXPECT_EQ(w.err, "");
}

TEST(OnTheSecond, TheSecondLeavesAtOnceWith130) {
  Watcher w{.interrupts = {true, true}};
  w.Run();
  EXPECT_EQ(w.cancels, 1);
  EXPECT_EQ(w.left, 130);
  EXPECT_EQ(w.err, "vantrel: interrupted again, leaving at once - no report was produced\n");
}

TEST(OnTheSecond, AStoppedWatcherDoesNothing) {
  Watcher w{.interrupts = {false}};
  w.Run();
  EXPECT_EQ(w.cancels, 0);
  EXPECT_FALSE(w.left.has_value());
}

// The real entry in a child process, with real interrupts: a layer that
// tells the parent it has started, then waits on its context (or, when
// `stubborn`, ignores it). What the child wrote and how it ended come back.
struct Ended {
  // Keeps -1 when a pipe could not be made.
  int code = -1;
  std::string out;
  std::string err{};
};

// Reads until end of file, which comes only once every copy of the write end is closed, or until a
// read fails.
std::string ReadAll(int fd) {
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
  return all;
}

// The child writes one byte to `ready` from inside its layer, so the first SIGINT is sent only
// after MainCode has set up its defences.
Ended RunInterrupted(bool stubborn) {
  int ready[2], out[2], err[2];
  if (pipe(ready) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(ready[0]);
    close(out[0]);
    close(err[0]);
    int signal_ready = ready[1];
    // _exit skips the exit handlers and stdio buffers copied from the parent, so the child cannot
    // run or print them a second time.
    _exit(MainCode({"https://example.com", "--json"}, [signal_ready, stubborn] {
      // Static, so that it outlives this function and whatever the environment built on it may
      // still hold.
      static Captured unused;
      Environment env = FakeEnvironment(unused);
      env.stdout = DescriptorWriter(1, "/dev/stdout");
      env.stderr = DescriptorWriter(2, "/dev/stderr");
      env.layers.Resolution = [signal_ready, stubborn](const base::Context& ctx,
                                                       const core::resolve::Input&) {
        (void)!write(signal_ready, "r", 1);
        // The loop ends only when the wait reports true and the run is not stubborn; a stubborn
        // layer never returns, so only the second interrupt can end that child.
        while (!ctx.WaitFor(std::chrono::seconds(30)) || stubborn) {
        }
        return core::resolve::Result{core::status::Status::Unknown, core::status::Reason::Timeout,
                                     "cut short", std::nullopt, std::nullopt};
      };
      return env;
    }));
  }
  // The parent drops its write ends, or the reads below would never see end of file. It also makes
  // the read of `ready` return 0 if the child dies before it is ready, and then no signal is sent.
  close(ready[1]);
  close(out[1]);
  close(err[1]);
  char c;
  Ended ended;
  int status = 0;
  if (read(ready[0], &c, 1) == 1) {
    kill(pid, SIGINT);
    // Interrupts do not queue: a stubborn run is interrupted until it
    // leaves, and only a second one that arrived can end it.
    for (int i = 0; stubborn && i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      // 200 rounds of 50 ms keep up the interrupts for about ten seconds at most.
      usleep(50'000);
      kill(pid, SIGINT);
    }
  }
  // The output is drained before the final wait, because a child blocked on a full pipe could not
  // exit.
  ended.out = ReadAll(out[0]);
  ended.err = ReadAll(err[0]);
  // If the loop above has already reaped the child, this call fails and leaves `status` as the
  // loop set it.
  waitpid(pid, &status, 0);
  // A death by signal is negative: SIGINT, number 2, gives -2, which cannot pass for the exit code
  // 130.
  ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  close(ready[0]);
  close(out[0]);
  close(err[0]);
  return ended;
}

TEST(Interrupts, TheFirstEndsTheRunWithItsOwnMessage) {
  Ended ended = RunInterrupted(false);
  EXPECT_EQ(ended.code, 130);
  EXPECT_EQ(ended.err, "vantrel: interrupted before the run finished\n");
  EXPECT_EQ(ended.out, "");
}

TEST(Interrupts, TheSecondLeavesAtOnceWhateverTheRunIsDoing) {
  Ended ended = RunInterrupted(true);
  EXPECT_EQ(ended.code, 130);
  EXPECT_EQ(ended.err, "vantrel: interrupted again, leaving at once - no report was produced\n");
  EXPECT_EQ(ended.out, "");
}

TEST(OpenStandardDescriptors, AClosedStandardDescriptorGetsTheNullDevice) {
  pid_t pid = fork();
  if (pid == 0) {
    close(1);
    OpenStandardDescriptors();
    // readlink adds no terminating zero; the zeroed buffer and the byte held back supply it.
    char path[64] = {};
    ssize_t n = readlink("/proc/self/fd/1", path, sizeof path - 1);
    _exit(n > 0 && std::string(path) == "/dev/null" ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vantrel::app::cli
