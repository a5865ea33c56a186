// The running total of bytes this program has asked of the heap through
// operator new; allocations libraries make with malloc are not counted.
#pragma once

#include <cstdint>

namespace vantrel::gui {

std::uint64_t Allocated();

}  // namespace vantrel::gui
