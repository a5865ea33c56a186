/*
 * Checks Instant's arithmetic together with its RFC 3339 reader and writer, against fixed texts
 * and Unix seconds. Many cases parse a text, work on the value and compare the text written back,
 * so a failure there may lie in the reader, the writer or the arithmetic between them. The cases
 * lean on the edges: the first and last year, leap days, moments before 1970 and carries across a
 * day.
 */
#include "internal/base/instant.hpp"

#include <gtest/gtest.h>

#include <ctime>

namespace vantrel::base {
namespace {

using namespace std::chrono_literals;

// A refused text marks the test as failed, yet the zero instant is returned so that the remaining
// checks still run.
Instant Parsed(std::string_view text) {
  Result<Instant> t = ParseRFC3339(text);
  EXPECT_TRUE(t.has_value()) << text << ": " << (t ? "" : t.error().Message());
  return t.value_or(Instant{});
}

TEST(Instant, ZeroInstant) {
  Instant zero;
  EXPECT_TRUE(zero.IsZero());
  EXPECT_EQ(FormatRFC3339(zero), "0001-01-01T00:00:00Z");
  EXPECT_EQ(zero.Unix(), -62135596800);
  EXPECT_TRUE(Parsed("0001-01-01T00:00:00Z").IsZero());
  EXPECT_FALSE(Instant::FromUnix(0).IsZero());
}

// Each text must already be in the form the writer produces, without trailing zeros in the
// fraction. The offset -00:30 shows that the sign survives when the hour part is zero.
TEST(Instant, RoundTripsThroughText) {
  for (const char* text : {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59.999999999Z", "1970-01-01T00:00:00Z",
                           "2024-02-29T12:00:00.5Z", "2000-02-29T00:00:00-00:30", "1899-12-31T23:59:59+14:00",
                           "2026-03-01T09:15:02+05:30"}) {
    EXPECT_EQ(FormatRFC3339(Parsed(text), true), text);
  }
  const Instant last = Parsed("9999-12-31T23:59:59Z");
  EXPECT_EQ(last.Unix(), 253402300799);
  EXPECT_EQ(Parsed(FormatRFC3339(last)), last);
}

TEST(Instant, CivilArithmeticMatchesUnixTime) {
  // The day after a leap day in a century year: 2000 divides by 400, so February has 29 days.
  EXPECT_EQ(Parsed("2000-03-01T00:00:00Z").Unix(), 951868800);
  EXPECT_EQ(Parsed("1969-12-31T23:59:59Z").Unix(), -1);
  EXPECT_EQ(FormatRFC3339(Instant::FromUnix(1'700'000'000)), "2023-11-14T22:13:20Z");
  // One nanosecond before 1970 has to borrow a whole second rather than leave the nanoseconds at
  // -1.
  EXPECT_EQ(FormatRFC3339(Instant::FromUnix(0).Add(-1ns), true), "1969-12-31T23:59:59.999999999Z");
  // Out-of-range months carry into the year, days into the month.
  EXPECT_EQ(Instant::FromCivil(2025, 13, 1, 0, 0, 0), Instant::FromCivil(2026, 1, 1, 0, 0, 0));
  EXPECT_EQ(Instant::FromCivil(2026, 2, 29, 0, 0, 0), Instant::FromCivil(2026, 3, 1, 0, 0, 0));
}

TEST(Instant, OffsetKeptForTextButNotForComparison) {
  const Instant t = Parsed("2026-03-01T09:15:02+05:30");
  // 5 hours 30 minutes is 5 * 3600 + 30 * 60 = 19800 seconds.
  EXPECT_EQ(t.Offset(), 19800);
  EXPECT_EQ(FormatRFC3339(t), "2026-03-01T09:15:02+05:30");
  EXPECT_EQ(FormatRFC3339(t.UTC()), "2026-03-01T03:45:02Z");
  // 20:00 at seven hours west is 03:00 UTC on the next day, so the two views of one moment differ
  // in their day field.
  const Instant west = Parsed("2026-01-01T20:00:00-07:00");
  EXPECT_EQ(FormatRFC3339(west.UTC()), "2026-01-02T03:00:00Z");
  EXPECT_EQ(west.Fields().day, 1);
  EXPECT_EQ(west.UTC().Fields().day, 2);
  EXPECT_TRUE(west.Equal(west.UTC()));
  // The operator also compares offsets, -25200 against 0 here, which Equal leaves out.
  EXPECT_FALSE(west == west.UTC());
  EXPECT_EQ(FormatRFC3339(Parsed("2026-01-01T00:00:00-00:00")), "2026-01-01T00:00:00Z");
}

TEST(Instant, FractionWrittenAsRFC3339Nano) {
  const Instant base = Instant::FromUnix(0);
  const struct {
    std::int32_t nanos;
    const char* with;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {500'000'000, "1970-01-01T00:00:00.5Z"},
      {123'456'789, "1970-01-01T00:00:00.123456789Z"},
      {10, "1970-01-01T00:00:00.00000001Z"},
  };
  for (const auto& c : cases) {
    const Instant t = base.Add(Duration(c.nanos));
    EXPECT_EQ(FormatRFC3339(t, true), c.with);
    // Without the flag the fraction is cut off, not rounded: half a second still prints as second
    // 00.
    EXPECT_EQ(FormatRFC3339(t), "1970-01-01T00:00:00Z");
  }
  // Digits past the ninth are read and dropped; a comma also starts a fraction.
  EXPECT_EQ(Parsed("2026-01-01T00:00:00.1234567891Z").Nanos(), 123456789);
  EXPECT_EQ(Parsed("2026-01-01T00:00:00,25Z").Nanos(), 250000000);
}

// Each text is refused by the parser for its shape, a field out of range or a bad zone. Second 60
// is among them, so leap seconds are not accepted.
TEST(Instant, ParseRefusals) {
  for (const char* text : {
           "",
           "2026-13-01T00:00:00Z",       // month
           "2026-00-01T00:00:00Z",
           "2026-01-32T00:00:00Z",       // day
           "2023-02-29T00:00:00Z",       // not a leap year
           "1900-02-29T00:00:00Z",
           "2026-01-01T24:00:00Z",       // hour
           "2026-01-01T00:60:00Z",
           "2026-01-01T00:00:60Z",
           "2026-01-01T00:00:00",        // no zone
           "2026-01-01 00:00:00Z",
           "2026-01-01t00:00:00Z",
           "2026-01-01T00:00:00z",
           "2026-01-01T00:00:00+5:30",
           "2026-01-01T00:00:00+05:30:00",
           "2026-01-01T00:00:00+24:00",
           "2026-01-01T00:00:00.Z",      // point without digits
           "2026-01-01T00:00:00Z ",
           "+2026-01-01T00:00:00Z",
           "2026-1-01T00:00:00Z",
       }) {
    Result<Instant> t = ParseRFC3339(text);
    // Has to stop the test here, because the next line reads the error, which a parsed value does
    // not have.
    ASSERT_FALSE(t.has_value()) << text;
    EXPECT_NE(t.error().Message().find("parsing time"), std::string::npos);
  }
}

TEST(Instant, ArithmeticAndRounding) {
  // 500,000 nanoseconds, exactly half a millisecond, so one nanosecond less tips the rounding the
  // other way.
  const Instant t = Parsed("2026-01-01T00:00:00.0005Z");
  EXPECT_EQ(FormatRFC3339(t.RoundToMillisecond(), true), "2026-01-01T00:00:00.001Z");
  EXPECT_EQ(FormatRFC3339(t.Add(-1ns).RoundToMillisecond(), true), "2026-01-01T00:00:00Z");
  EXPECT_EQ(FormatRFC3339(Parsed("2026-01-01T23:59:59.9995Z").RoundToMillisecond(), true), "2026-01-02T00:00:00Z");
  // The moment is 09:17:59.9 UTC, cut to 09:00 UTC and shown as 10:00, since the offset is carried
  // through.
  EXPECT_EQ(FormatRFC3339(Parsed("2026-01-01T10:17:59.9+01:00").Truncate(1h), true), "2026-01-01T10:00:00+01:00");
  EXPECT_EQ(Parsed("2026-01-01T00:01:00Z").Sub(Parsed("2026-01-01T00:00:00.5Z")), 59500ms);
  // Nearly 9999 years do not fit in an int64 of nanoseconds, so the difference stops at the limit
  // instead of wrapping.
  EXPECT_EQ(Parsed("9999-12-31T23:59:59Z").Sub(Instant{}), Duration::max());
  EXPECT_EQ(Instant{}.Sub(Parsed("9999-12-31T23:59:59Z")), Duration::min());
  EXPECT_TRUE(t.Before(t.Add(1ns)));
  EXPECT_TRUE(t.Add(1ns).After(t));
  EXPECT_FALSE(t.Before(t));
}

TEST(Instant, SystemNowIsNow) {
  const Instant now = SystemNow();
  // The two clocks are read one after the other and may fall on either side of a second, hence the
  // tolerance.
  EXPECT_LE(std::abs(now.Unix() - static_cast<std::int64_t>(std::time(nullptr))), 2);
  EXPECT_EQ(now.Offset(), 0);
}

}  // namespace
}  // namespace vantrel::base
