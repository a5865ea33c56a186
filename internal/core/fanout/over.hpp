// Numbered attempts run side by side in waves of at most AtOnce, so that one
// layer never holds more than eight connections or children open at a time.
#pragma once

#include <functional>

#include "internal/base/error.hpp"

namespace vantrel::core::fanout {

inline constexpr int AtOnce = 8;

// Runs attempt(0) to attempt(count - 1); a wave ends completely before the
// next one starts. An attempt that throws is caught in its own slot and the
// others still run to their end; the lowest-numbered one that threw gives the
// error. Attempts must write only their own slot of whatever they fill.
base::Error Over(int count, const std::function<void(int)>& attempt);

}  // namespace vantrel::core::fanout
