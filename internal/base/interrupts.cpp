#include "internal/base/interrupts.hpp"

#include <pthread.h>
#include <unistd.h>

namespace vantrel::base {
namespace {

constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGQUIT};

bool IgnoredAtStart(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// Ends the process by `sig`, as its default action does: the signal is sent
// again to this thread, where it is no longer blocked.
[[noreturn]] void EndBy(int sig) {
  signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  raise(sig);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  _exit(128 + sig);  // only if the default action did not end it
}

}  // namespace

InterruptWatcher::InterruptWatcher(std::function<void(const Wait&)> body, Ending ending)
    : ending_(std::move(ending)) {
  sigemptyset(&watched_);
  sigemptyset(&ending_signals_);
  sigaddset(&watched_, SIGINT);
  for (int sig : kEnding) {
    if (!ending_ || IgnoredAtStart(sig)) continue;
    sigaddset(&watched_, sig);
    sigaddset(&ending_signals_, sig);
  }
  pthread_sigmask(SIG_BLOCK, &watched_, nullptr);
  // A shell starts background work with interrupts ignored; an interrupt
  // sent to this process is still taken, as one sent to a foreground one is.
  // The signal is blocked everywhere, so its default action never runs.
  signal(SIGINT, SIG_DFL);
  watcher_ = std::jthread([this, body = std::move(body)] {
    Wait wait = [this] {
      for (;;) {
        int taken = 0;
        if (sigwait(&watched_, &taken) != 0) continue;
        if (taken == SIGINT) return !stopping_.load();
        ending_();
        EndBy(taken);
      }
    };
    body(wait);
  });
}

InterruptWatcher::~InterruptWatcher() {
  stopping_.store(true);
  // Wakes the watcher out of sigwait; the interrupt is aimed at its thread.
  pthread_kill(watcher_.native_handle(), SIGINT);
  watcher_.join();
  pthread_sigmask(SIG_UNBLOCK, &ending_signals_, nullptr);
}

}  // namespace vantrel::base
