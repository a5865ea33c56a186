/*
 * Pins the exact wording of the prose helpers, mostly at the values where the wording changes:
 * unit limits, list lengths, the cut limit and the first letter. Instants are built from fixed
 * seconds or civil fields, so no result depends on the current time.
 */
#include "internal/tool/prose/prose.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::prose {
namespace {

base::Instant at(std::int64_t seconds, std::int32_t nanos = 0) {
  return base::Instant::FromUnix(seconds, nanos);
}

// The pairs sit on both sides of each limit: 7199 seconds still counts as 119 minutes, 7200 as 2
// hours. With years of 365.25 days, 730 days hold one whole year and 731 days hold two.
TEST(Prose, SpansChangeUnitAtTheirEdges) {
  const struct {
    std::int64_t seconds;
    std::string want;
  } cases[] = {
      {0, "0 seconds"},       {1, "1 second"},         {119, "119 seconds"},     {120, "2 minutes"},
      {7199, "119 minutes"},  {7200, "2 hours"},       {172799, "47 hours"},     {172800, "2 days"},
      {63071999, "729 days"}, {730 * 86400, "1 year"}, {731 * 86400, "2 years"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Span(at(1'000'000), at(1'000'000 + c.seconds)), c.want) << c.seconds;
    // Swapping the moments must not change the span.
    EXPECT_EQ(Span(at(1'000'000 + c.seconds), at(1'000'000)), c.want) << c.seconds;
  }
}

TEST(Prose, DistanceComparesFullyAndCountsWholeSeconds) {
  // The moments differ by half a second, so this is not "now", yet their whole seconds are equal
  // and the count is 0.
  EXPECT_EQ(Distance(at(100), at(100, 500'000'000)), "in 0 seconds");
  EXPECT_EQ(Distance(at(100), at(40)), "60 seconds ago");
  EXPECT_EQ(Distance(at(100), at(100)), "now");
  EXPECT_EQ(Distance(at(100), at(100 + 3 * 86400)), "in 3 days");
}

TEST(Prose, ClockIsUTCToTheSecond) {
  EXPECT_EQ(Clock(base::Instant::FromCivil(2025, 11, 30, 23, 59, 7, 900'000'000)),
            "2025-11-30 23:59:07 UTC");
  // The last argument is an offset of 3600 seconds: 00:59:07 on 1 December is 23:59:07 on 30
  // November in UTC.
  EXPECT_EQ(Clock(base::Instant::FromCivil(2025, 12, 1, 0, 59, 7, 0, 3600)),
            "2025-11-30 23:59:07 UTC");
  EXPECT_EQ(Clock(base::Instant{}), "0001-01-01 00:00:00 UTC");
}

TEST(Prose, ListsAndCounts) {
  EXPECT_EQ(List({}), "");
  EXPECT_EQ(List({"a"}), "a");
  EXPECT_EQ(List({"a", "b"}), "a and b");
  EXPECT_EQ(List({"a", "b", "c"}), "a, b and c");
  EXPECT_EQ(Capped({"a", "b", "c", "d", "e"}, 5), "a, b, c, d and e");
  EXPECT_EQ(Capped({"a", "b", "c", "d", "e", "f", "g"}, 5), "a, b, c, d, e and 2 more");
  EXPECT_EQ(Plural(1, "byte"), "1 byte");
  EXPECT_EQ(Plural(0, "second"), "0 seconds");
  EXPECT_EQ(Plural(3, "byte"), "3 bytes");
}

TEST(Prose, CutCountsCodePoints) {
  const std::string text(161, 'x');
  EXPECT_EQ(Cut(text, 160), std::string(159, 'x') + "...");
  EXPECT_EQ(Cut(std::string(160, 'x'), 160), std::string(160, 'x'));
  // Four characters of two bytes each fit a limit of four.
  EXPECT_EQ(Cut("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
  // Five characters exceed the limit of four, so three are kept, which is six bytes, and no
  // character is split.
  EXPECT_EQ(Cut("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9\xc3\xa9\xc3\xa9...");
}

TEST(Prose, UpperTouchesOnlyAnASCIILetter) {
  EXPECT_EQ(Upper("the list"), "The list");
  // The first byte, 0xC3, is outside a to z, so the accented letter stays as it is.
  EXPECT_EQ(Upper("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(Upper(""), "");
  EXPECT_EQ(Upper("1a"), "1a");
}

}  // namespace
}  // namespace vantrel::tool::prose
