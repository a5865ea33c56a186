// Interrupts taken on one watcher thread instead of in a signal handler, so
// that the work an interrupt starts may do anything a thread may do.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vantrel::base {

class InterruptWatcher {
 public:
  // Waits for the next interrupt; false once the watcher is being stopped.
  using Wait = std::function<bool()>;

  // Blocks SIGINT in the calling thread, which must not have started any
  // other thread yet, so that every later thread inherits the block, then
  // runs `body` on the watcher thread; `body` takes interrupts through its
  // Wait.
  explicit InterruptWatcher(std::function<void(const Wait&)> body);
  // Stops the watcher; an interrupt after this stays pending until exit.
  ~InterruptWatcher();

  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

 private:
  std::atomic<bool> stopping_{false};
  std::jthread watcher_;
};

}  // namespace vantrel::base
