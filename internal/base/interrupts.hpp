// Interrupts taken on one watcher thread instead of in a signal handler, so
// that the work an interrupt starts may do anything a thread may do.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace vantrel::base {

class InterruptWatcher {
 public:
  // Waits for the next interrupt; false once the watcher is being stopped.
  using Wait = std::function<bool()>;
  // Run on the watcher thread when SIGTERM, SIGHUP or SIGQUIT arrives, just
  // before the process ends by that signal as it would have without a
  // watcher (the shell reports 128 plus its number: 143 for SIGTERM).
  using Ending = std::function<void()>;

  // Blocks SIGINT in the calling thread, which must not have started any
  // other thread yet, so that every later thread inherits the block, then
  // runs `body` on the watcher thread; `body` takes interrupts through its
  // Wait. With `ending`, SIGTERM, SIGHUP and SIGQUIT are taken there too,
  // each unless the process was started with it ignored.
  explicit InterruptWatcher(std::function<void(const Wait&)> body, Ending ending = nullptr);
  // Stops the watcher; an interrupt after this stays pending until exit,
  // while an ending signal takes its default action again.
  ~InterruptWatcher();

  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

 private:
  sigset_t watched_{};
  sigset_t ending_signals_{};
  Ending ending_;
  std::atomic<bool> stopping_{false};
  std::jthread watcher_;
};

}  // namespace vantrel::base
