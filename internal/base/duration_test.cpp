/*
 * Compares fixed durations with their exact text and with their rounded and truncated
 * milliseconds, including both ends of the 64-bit range.
 */
#include "internal/base/duration.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vantrel::base {
namespace {

using namespace std::chrono_literals;

TEST(Duration, TextAsGoWritesIt) {
  const struct {
    Duration d;
    const char* want;
  } cases[] = {
      {0ns, "0s"},
      {1ns, "1ns"},
      {1500ns, "1.5µs"},
      {1234567ns, "1.234567ms"},
      {850ms, "850ms"},
      {1500ms, "1.5s"},
      {2min + 3250ms, "2m3.25s"},
      {1h, "1h0m0s"},
      {1s + 1ns, "1.000000001s"},
      {-(1h + 2min + 500ms), "-1h2m0.5s"},
      {-1500ns, "-1.5µs"},
      {Duration::max(), "2562047h47m16.854775807s"},
      {Duration::min(), "-2562047h47m16.854775808s"},
  };
  // Duration::min() has a magnitude one above that of max(), hence the final 808 against 807;
  // negating it as a signed value would overflow.
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.d), c.want) << c.d.count();
}

TEST(Duration, RoundToMillisecondHalvesAwayFromZero) {
  const struct {
    Duration in, want;
  } cases[] = {
      {1'499'999ns, 1ms},
      {1'500'000ns, 2ms},
      {-1'499'999ns, -1ms},
      {-1'500'000ns, -2ms},
      {500'000ns, 1ms},
      {499'999ns, 0ms},
      {2min + 3'250'400'000ns, 2min + 3250ms},
      {Duration::max(), Duration::max()},  // saturates rather than wrapping
      {Duration::min(), Duration::min()},
  };
  // 1'499'999ns leaves 499'999, under half, and drops to 1ms; one nanosecond more is exactly half
  // and goes up to 2ms.
  for (const auto& c : cases) EXPECT_EQ(RoundToMillisecond(c.in), c.want) << c.in.count();
}

// Truncation goes toward zero, so -1'999'999ns gives -1, where rounding would give -2ms.
TEST(Duration, MillisecondsTruncate) {
  EXPECT_EQ(Milliseconds(1'999'999ns), 1);
  EXPECT_EQ(Milliseconds(-1'999'999ns), -1);
  EXPECT_EQ(Milliseconds(2min), 120000);
}

}  // namespace
}  // namespace vantrel::base
