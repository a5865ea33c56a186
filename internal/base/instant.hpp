// A moment in time with the UTC offset it was written in, covering years 1 to
// 9999 (certificates end in 9999). The zero Instant is 0001-01-01T00:00:00Z.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"

namespace vantrel::base {

class Instant {
 public:
  Instant() = default;  // the zero instant

  static Instant FromUnix(std::int64_t seconds, std::int32_t nanos = 0);
  // Civil fields as read on a clock at offset_seconds east of UTC; fields out
  // of range carry over as in Go's time.Date.
  static Instant FromCivil(int year, int month, int day, int hour, int minute, int second,
                           std::int32_t nanos = 0, std::int32_t offset_seconds = 0);

  bool IsZero() const { return seconds_ == 0 && nanos_ == 0; }
  std::int64_t Unix() const;            // seconds since 1970 (UTC)
  std::int32_t Nanos() const { return nanos_; }
  std::int32_t Offset() const { return offset_; }  // seconds east of UTC

  Instant UTC() const;                  // same moment, offset 0
  Instant In(std::int32_t offset_seconds) const;
  Instant Add(Duration d) const;
  Duration Sub(Instant earlier) const;  // saturates at the int64 range
  Instant Truncate(Duration unit) const;  // toward the zero instant, like Go
  Instant RoundToMillisecond() const;     // Go's Round(time.Millisecond)

  // Comparison by moment only (the offset is ignored), like Go's Equal/Before.
  bool Equal(const Instant& o) const { return seconds_ == o.seconds_ && nanos_ == o.nanos_; }
  bool Before(const Instant& o) const;
  bool After(const Instant& o) const { return o.Before(*this); }
  // Exact equality, offset included (for round-trip tests).
  bool operator==(const Instant&) const = default;

  struct Civil {
    int year, month, day, hour, minute, second;
    std::int32_t nanos;
    std::int32_t offset;
  };
  Civil Fields() const;  // in its own offset

 private:
  // Seconds since the zero instant, in UTC.
  std::int64_t seconds_ = 0;
  std::int32_t nanos_ = 0;
  std::int32_t offset_ = 0;
};

// RFC 3339: "2026-12-17T11:39:47Z" or with "+01:00". With nanos, the fraction
// is written as Go's RFC3339Nano does (trailing zeros dropped, none when 0).
std::string FormatRFC3339(const Instant& t, bool nanos = false);
// Parses RFC 3339 with an optional fraction of up to nine digits, as Go's
// time.Parse(time.RFC3339, ...) accepts it.
Result<Instant> ParseRFC3339(std::string_view text);

// The one way logic reads the time of day.
using Clock = std::function<Instant()>;
// The real clock.
Instant SystemNow();

}  // namespace vantrel::base
