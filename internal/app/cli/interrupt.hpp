// Console interrupts: the first cancels the run, which then winds down with
// its own message; the second leaves at once. Interrupts are taken on one
// watcher thread; no work is ever done in a signal handler.
#pragma once

#include <functional>

#include "internal/app/cli/environment.hpp"
#include "internal/base/interrupts.hpp"

namespace vantrel::app::cli {

// Waits for the next interrupt; false once the watcher is being stopped.
using InterruptWait = base::InterruptWatcher::Wait;

// The watcher's loop: the first interrupt calls `cancel`; the second writes
// its sentence to `errors` and calls `leave` with 130.
void OnTheSecond(const InterruptWait& wait, const Writer& errors,
                 const std::function<void()>& cancel, const std::function<void(int)>& leave);

class SignalDefences {
 public:
  // Blocks SIGINT in the calling thread, which must not have started any
  // other thread yet, so that every later thread inherits the block and the
  // watcher alone takes interrupts. A second interrupt ends the process
  // with _exit(130). SIGTERM, SIGHUP and SIGQUIT still end it by the
  // signal, after a terminal made raw for pasted input is set back.
  SignalDefences(Writer errors, std::function<void()> cancelRun);

 private:
  base::InterruptWatcher watcher_;
};

}  // namespace vantrel::app::cli
