#include "internal/adapter/pac/watchdog.hpp"

#include <malloc.h>

#include <chrono>

#include "internal/adapter/pac/wire.hpp"

namespace vantrel::adapter::pac {

std::uint64_t HeapInUse() {
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
}

Watchdog::Watchdog(std::uint64_t hard_memory, base::Duration hard_time, std::function<void(int)> exit)
    : thread_([hard_memory, hard_time, exit = std::move(exit)](std::stop_token done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done.stop_requested()) {
          if (HeapInUse() > hard_memory) return exit(ExitMemory);
          if (std::chrono::steady_clock::now() - start > hard_time) return exit(ExitDeadline);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }) {}

Watchdog::~Watchdog() {
  thread_.request_stop();
  thread_.join();
}

}  // namespace vantrel::adapter::pac
