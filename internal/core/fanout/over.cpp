#include "internal/core/fanout/over.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel::core::fanout {
namespace {

using Slot = std::optional<std::string>;

// Runs one attempt and turns whatever it throws into the text of its slot.
void Guarded(const std::function<void(int)>& attempt, int number, Slot& slot) {
  try {
    attempt(number);
  } catch (const std::exception& e) {
    slot = e.what();
  } catch (...) {
    slot = "it raised something that is not a standard exception";
  }
}

void Wave(int start, int end, const std::function<void(int)>& attempt, std::vector<Slot>& slots) {
  std::vector<std::jthread> tasks;
  tasks.reserve(static_cast<std::size_t>(end - start));
  for (int n = start; n < end; ++n) {
    Slot& slot = slots.at(static_cast<std::size_t>(n));
    try {
      tasks.emplace_back([&attempt, n, &slot] { Guarded(attempt, n, slot); });
    } catch (const std::system_error&) {
      // No thread to be had: the attempt runs here rather than not at all.
      Guarded(attempt, n, slot);
    }
  }
  // The jthreads join as they go out of scope, so the wave ends here.
}

}  // namespace

base::Error Over(int count, const std::function<void(int)>& attempt) {
  if (count <= 0) return {};
  std::vector<Slot> slots(static_cast<std::size_t>(count));
  for (int start = 0; start < count; start += AtOnce) {
    Wave(start, std::min(start + AtOnce, count), attempt, slots);
  }
  for (int n = 0; n < count; ++n) {
    if (const Slot& slot = slots.at(static_cast<std::size_t>(n))) {
      return base::Errorf("attempt {} fell over inside this program: {}", n, *slot);
    }
  }
  return {};
}

}  // namespace vantrel::core::fanout
