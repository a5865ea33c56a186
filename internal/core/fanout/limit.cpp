/*
 * Picks the limit for one attempt, testing for spent time before the attempt's own limit, so zero
 * wins even when the attempt has no limit.
 */
#include "internal/core/fanout/limit.hpp"

namespace vantrel::core::fanout {

base::Duration LimitFor(const base::Context& ctx, base::Duration perItem) {
  const std::optional<base::Duration> left = ctx.Remaining();
  if (!left) return perItem > base::Duration::zero() ? perItem : Unlimited;
  if (*left <= base::Duration::zero()) return base::Duration::zero();
  if (perItem <= base::Duration::zero() || perItem >= *left) return *left;
  return perItem;
}

}  // namespace vantrel::core::fanout
