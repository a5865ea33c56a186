#include "internal/core/fanout/limit.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel::core::fanout {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

TEST(LimitFor, SmallerOfOwnLimitAndTimeLeft) {
  const base::Context background = base::Context::Background();
  EXPECT_EQ(LimitFor(background, base::Duration::zero()), Unlimited);
  EXPECT_EQ(LimitFor(background, seconds(-5)), Unlimited);
  EXPECT_EQ(LimitFor(background, seconds(3)), seconds(3));

  base::CancelScope layer = base::WithTimeout(background, hours(1));
  EXPECT_EQ(LimitFor(layer.ctx(), seconds(3)), seconds(3));
  // No limit of its own, or one past the deadline: what is left, a little
  // less than the hour by the time it is read.
  for (base::Duration own : {base::Duration::zero(), base::Duration(hours(2))}) {
    const base::Duration got = LimitFor(layer.ctx(), own);
    EXPECT_GT(got, hours(1) - seconds(60));
    EXPECT_LE(got, hours(1));
  }

  base::CancelScope passed = base::WithTimeout(background, base::Duration::zero());
  EXPECT_EQ(LimitFor(passed.ctx(), seconds(3)), base::Duration::zero());
  EXPECT_EQ(LimitFor(passed.ctx(), base::Duration::zero()), base::Duration::zero());
}

}  // namespace
}  // namespace vantrel::core::fanout
