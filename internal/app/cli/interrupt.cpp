#include "internal/app/cli/interrupt.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "internal/adapter/keys/key_terminal.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {
namespace {

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void OnTheSecond(const InterruptWait& wait, const Writer& errors,
                 const std::function<void()>& cancel, const std::function<void(int)>& leave) {
  if (!wait()) return;
  cancel();
  if (!wait()) return;
  // Nothing more can be reported than this line.
  (void)errors(
      fmt::format("{}: interrupted again, leaving at once - no report was produced\n", kProgram));
  leave(core::exitcode::Code::Interrupted.Int());
}

SignalDefences::SignalDefences(Writer errors, std::function<void()> cancelRun) {
  sigset_t set = InterruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A shell starts background work with interrupts ignored; an interrupt
  // sent to this run is still taken, as one sent to a foreground run is.
  // The signal is blocked everywhere, so its default action never runs.
  signal(SIGINT, SIG_DFL);
  watcher_ = std::jthread([this, errors = std::move(errors), cancel = std::move(cancelRun)] {
    InterruptWait wait = [this] {
      sigset_t interrupts = InterruptSet();
      int taken = 0;
      while (sigwait(&interrupts, &taken) != 0) {
      }
      return !stopping_.load();
    };
    OnTheSecond(wait, errors, cancel, [](int code) {
      adapter::keys::SetBackBeforeLeaving();
      _exit(code);
    });
  });
}

SignalDefences::~SignalDefences() {
  stopping_.store(true);
  // Wakes the watcher out of sigwait; the interrupt is aimed at its thread.
  pthread_kill(watcher_.native_handle(), SIGINT);
}

}  // namespace vantrel::app::cli
