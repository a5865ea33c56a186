/*
 * Turns civil dates, Unix times and clock readings into a count of seconds since 0001-01-01 UTC
 * plus nanoseconds, and back again. FromCivil reduces its fields to days and then seconds and
 * hands them to FromUnix, which brings the nanoseconds into 0..999,999,999; Fields walks the same
 * path in reverse. Truncate and RoundToMillisecond work out a remainder and leave the carrying to
 * Add. The offset shifts only the civil fields, never the stored count.
 */
#include "internal/base/instant.hpp"

#include <chrono>
#include <limits>

namespace vantrel::base {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// Seconds from 0001-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t kUnixToZero = 62135596800;

// C++ division drops toward zero, which would put the second before 1970 on day 0. FloorDiv(-1,
// 86400) gives -1, so the remainder left over is 86399, the last second of the day before.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as the end of the year before, which puts a leap day last, where it
  // shifts no other month.
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // The days before a month counted from March: April is 1, (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Date {
  std::int64_t year;
  int month, day;
};

Date CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing. On the last day of an era, 146096 - 100 + 4 - 1 =
  // 145999 gives year 399; without the last term it would be 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

using Wide = __int128;

// Needs 128 bits, since int64 nanoseconds span only about 292 years either side of zero.
Wide TotalNanos(std::int64_t seconds, std::int32_t nanos) {
  return static_cast<Wide>(seconds) * kNanosPerSecond + nanos;
}

}  // namespace

Instant Instant::FromUnix(std::int64_t seconds, std::int32_t nanos) {
  Instant t;
  t.seconds_ = seconds + kUnixToZero + FloorDiv(nanos, kNanosPerSecond);
  t.nanos_ = static_cast<std::int32_t>(nanos - FloorDiv(nanos, kNanosPerSecond) * kNanosPerSecond);
  return t;
}

Instant Instant::FromCivil(int year, int month, int day, int hour, int minute, int second,
                           std::int32_t nanos, std::int32_t offset_seconds) {
  // Months out of 1..12 carry into the year; the other fields carry by plain
  // addition, as Go's time.Date normalises them.
  const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
  // Month 0 gives m0 = -1, which becomes December of the year before.
  const std::int64_t y = year + FloorDiv(m0, 12);
  const int m = static_cast<int>(m0 - FloorDiv(m0, 12) * 12) + 1;
  const std::int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  const std::int64_t local = days * kDay + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  Instant t = FromUnix(local - offset_seconds, nanos);
  t.offset_ = offset_seconds;
  return t;
}

std::int64_t Instant::Unix() const { return seconds_ - kUnixToZero; }

Instant Instant::UTC() const { return In(0); }

Instant Instant::In(std::int32_t offset_seconds) const {
  Instant t = *this;
  t.offset_ = offset_seconds;
  return t;
}

Instant Instant::Add(Duration d) const {
  const Wide total = TotalNanos(seconds_, nanos_) + d.count();
  Instant t = *this;
  Wide s = total / kNanosPerSecond;
  Wide n = total % kNanosPerSecond;
  // The remainder takes the sign of the total, so a moment before year 1 borrows a second to keep
  // the nanoseconds from going negative.
  if (n < 0) {
    n += kNanosPerSecond;
    --s;
  }
  t.seconds_ = static_cast<std::int64_t>(s);
  t.nanos_ = static_cast<std::int32_t>(n);
  return t;
}

Duration Instant::Sub(Instant earlier) const {
  const Wide diff = TotalNanos(seconds_, nanos_) - TotalNanos(earlier.seconds_, earlier.nanos_);
  if (diff > std::numeric_limits<std::int64_t>::max()) return Duration::max();
  if (diff < std::numeric_limits<std::int64_t>::min()) return Duration::min();
  return Duration(static_cast<std::int64_t>(diff));
}

Instant Instant::Truncate(Duration unit) const {
  if (unit.count() <= 0) return *this;
  const Wide total = TotalNanos(seconds_, nanos_);
  // Multiples are counted in UTC from the zero instant, so a unit of 24 hours cuts at midnight UTC
  // whatever the offset.
  Wide r = total % unit.count();
  if (r < 0) r += unit.count();
  return Add(Duration(-static_cast<std::int64_t>(r)));
}

Instant Instant::RoundToMillisecond() const {
  constexpr std::int64_t m = 1'000'000;
  const std::int64_t r = nanos_ % m;
  // Halves round up, as Go's Time.Round does.
  return Add(Duration(r + r < m ? -r : m - r));
}

bool Instant::Before(const Instant& o) const {
  return seconds_ < o.seconds_ || (seconds_ == o.seconds_ && nanos_ < o.nanos_);
}

Instant::Civil Instant::Fields() const {
  const std::int64_t local = seconds_ - kUnixToZero + offset_;
  const std::int64_t days = FloorDiv(local, kDay);
  const std::int64_t secs = local - days * kDay;
  const Date date = CivilFromDays(days);
  return Civil{static_cast<int>(date.year), date.month, date.day,
               static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
               nanos_, offset_};
}

Instant SystemNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  return Instant::FromUnix(FloorDiv(ns, kNanosPerSecond),
                           static_cast<std::int32_t>(ns - FloorDiv(ns, kNanosPerSecond) * kNanosPerSecond));
}

}  // namespace vantrel::base
