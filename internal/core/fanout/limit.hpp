// The time one attempt of a fan-out may take: the smaller of its own limit
// and what the layer has left. Attempts run side by side, so the time left
// is not divided among them.
#pragma once

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"

namespace vantrel::core::fanout {

// No limit of the attempt's own and no deadline: it runs under the layer's
// context as it is.
inline constexpr base::Duration Unlimited{-1};

// 0 when the layer has no time left (the attempt is not made), Unlimited, or
// a positive limit. `perItem` of 0 or less means no limit of its own.
base::Duration LimitFor(const base::Context& ctx, base::Duration perItem);

}  // namespace vantrel::core::fanout
