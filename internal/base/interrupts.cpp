#include "internal/base/interrupts.hpp"

#include <pthread.h>
#include <signal.h>

namespace vantrel::base {
namespace {

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

InterruptWatcher::InterruptWatcher(std::function<void(const Wait&)> body) {
  sigset_t set = InterruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A shell starts background work with interrupts ignored; an interrupt
  // sent to this process is still taken, as one sent to a foreground one is.
  // The signal is blocked everywhere, so its default action never runs.
  signal(SIGINT, SIG_DFL);
  watcher_ = std::jthread([this, body = std::move(body)] {
    Wait wait = [this] {
      sigset_t interrupts = InterruptSet();
      int taken = 0;
      while (sigwait(&interrupts, &taken) != 0) {
      }
      return !stopping_.load();
    };
    body(wait);
  });
}

InterruptWatcher::~InterruptWatcher() {
  stopping_.store(true);
  // Wakes the watcher out of sigwait; the interrupt is aimed at its thread.
  pthread_kill(watcher_.native_handle(), SIGINT);
}

}  // namespace vantrel::base
