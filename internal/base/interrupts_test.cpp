#include "internal/base/interrupts.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

// Each case runs in a fresh process, since the watcher blocks signals for
// the whole process and an ending signal ends it.
class InterruptWatcherDeath : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void WaitForInterrupts(const InterruptWatcher::Wait& wait) {
  while (wait()) {
  }
}

void SayItWasSetBack() { std::fputs("set back\n", stderr); }

// Sends this process `sig` under a watcher and waits for the end; with
// `ignored`, the process started with `sig` ignored and goes on.
void SignalledUnderAWatcher(int sig, bool hook, bool ignored) {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (ignored) signal(sig, SIG_IGN);
  InterruptWatcher watcher(WaitForInterrupts, hook ? InterruptWatcher::Ending(SayItWasSetBack) : nullptr);
  kill(getpid(), sig);
  if (ignored) std::exit(0);
  for (;;) pause();
}

TEST_F(InterruptWatcherDeath, AnEndingSignalRunsTheHookThenEndsByTheSignal) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(SignalledUnderAWatcher(sig, true, false), ::testing::KilledBySignal(sig), "set back");
  }
}

TEST_F(InterruptWatcherDeath, ASignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(SignalledUnderAWatcher(SIGHUP, true, true), ::testing::ExitedWithCode(0), "");
}

TEST_F(InterruptWatcherDeath, WithoutAHookEndingSignalsKeepTheirDefault) {
  EXPECT_EXIT(SignalledUnderAWatcher(SIGTERM, false, false), ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace vantrel::base
