/*
 * Runs malloc_trim on a single static thread, joining the earlier trim before starting the next.
 */
#include "internal/gui/beside/release_beside.hpp"

#include <malloc.h>

#include <thread>

namespace vantrel::gui::beside {

void ReleaseBeside() {
  static std::jthread worker;
  if (worker.joinable()) worker.join();
  worker = std::jthread([] { malloc_trim(0); });
}

}  // namespace vantrel::gui::beside
