// The child's last line of defence: ends the process, writing nothing, once
// its heap passes the hard memory limit or its time the hard time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

#include "internal/base/duration.hpp"

namespace vantrel::adapter::pac {

class Watchdog {
 public:
  // `exit` is called with ExitMemory or ExitDeadline and is not expected to
  // return; the watchdog ends after calling it.
  Watchdog(std::uint64_t hard_memory, base::Duration hard_time, std::function<void(int)> exit);
  ~Watchdog();  // stops watching
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::jthread thread_;
};

// Bytes of live heap blocks of this process, as malloc counts them.
std::uint64_t HeapInUse();

}  // namespace vantrel::adapter::pac
