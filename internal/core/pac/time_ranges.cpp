#include <algorithm>
#include <array>
#include <optional>

#include "internal/base/utf8.hpp"
#include "internal/core/pac/helpers.hpp"

namespace vantrel::core::pac {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"SUN", "MON", "TUE", "WED",
                                                    "THU", "FRI", "SAT"};
constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Index in the table (any letter case), or nullopt.
template <std::size_t N>
std::optional<int> Named(const std::array<std::string_view, N>& table, const Argument& a) {
  if (!a.IsText) return std::nullopt;
  const std::string lower = base::AsciiLower(a.Text);
  for (std::size_t i = 0; i < N; ++i) {
    if (lower == base::AsciiLower(table[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The clock as read by a helper: the civil fields and the day of the week.
struct Reading {
  base::Instant::Civil civil;
  int weekday;  // Sunday 0
};

// A trailing "GMT" is cut off and asks for UTC.
struct Split {
  std::span<const Argument> args;
  bool gmt = false;
};

Split SplitGMT(std::span<const Argument> args) {
  if (!args.empty() && args.back().IsText && base::AsciiLower(args.back().Text) == "gmt") {
    return {args.first(args.size() - 1), true};
  }
  return {args, false};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

std::optional<Reading> At(const Ports& ports, bool gmt) {
  if (!ports.Now) return std::nullopt;
  base::Instant now = ports.Now();
  if (gmt) now = now.UTC();
  const std::int64_t days = FloorDiv(now.Unix() + now.Offset(), 86400);
  const int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  return Reading{now.Fields(), weekday};
}

bool Within(std::int64_t value, std::int64_t lo, std::int64_t hi) {
  if (lo <= hi) return lo <= value && value <= hi;
  return value == lo || value == hi;
}

bool IsDay(std::int64_t n) { return n >= 1 && n <= 31; }

// A number a script gave, held within a bound far past every hour, day and
// year, so that it compares as it would and reckoning with it cannot
// overflow.
std::int64_t Held(const Argument& a) {
  constexpr std::int64_t kFar = 1'000'000'000'000;
  return std::clamp(a.Number, -kFar, kFar);
}

}  // namespace

Understood WeekdayRange(const Ports& ports, std::span<const Argument> all) {
  const Split s = SplitGMT(all);
  if (s.args.empty() || s.args.size() > 2) return {};
  std::array<int, 2> days{};
  for (std::size_t i = 0; i < s.args.size(); ++i) {
    std::optional<int> d = Named(kWeekdays, s.args[i]);
    if (!d) return {};
    days[i] = *d;
  }
  std::optional<Reading> now = At(ports, s.gmt);
  if (!now) return {};
  if (s.args.size() == 1) return {now->weekday == days[0], true};
  return {Within(now->weekday, days[0], days[1]), true};
}

Understood TimeRange(const Ports& ports, std::span<const Argument> all) {
  const Split s = SplitGMT(all);
  for (const Argument& a : s.args) {
    if (a.IsText) return {};
  }
  const auto n = [&](std::size_t i) { return Held(s.args[i]); };
  const auto secs = [](std::int64_t h, std::int64_t m, std::int64_t sec) {
    return h * 3600 + m * 60 + sec;
  };
  std::int64_t lo = 0, hi = 0;
  switch (s.args.size()) {
    case 1: lo = secs(n(0), 0, 0); hi = secs(n(0), 59, 59); break;
    case 2: lo = secs(n(0), 0, 0); hi = secs(n(1), 0, 0); break;
    case 4: lo = secs(n(0), n(1), 0); hi = secs(n(2), n(3), 0); break;
    case 6: lo = secs(n(0), n(1), n(2)); hi = secs(n(3), n(4), n(5)); break;
    default: return {};
  }
  std::optional<Reading> now = At(ports, s.gmt);
  if (!now) return {};
  return {Within(secs(now->civil.hour, now->civil.minute, now->civil.second), lo, hi), true};
}

namespace {

// The forms of DateRange, each given the clock and the arguments.
Understood DateOne(const Reading& now, const Argument& a) {
  if (std::optional<int> m = Named(kMonths, a)) return {now.civil.month == *m + 1, true};
  if (a.IsText) return {};
  if (IsDay(a.Number)) return {now.civil.day == a.Number, true};
  return {now.civil.year == a.Number, true};
}

Understood DateTwo(const Reading& now, const Argument& a, const Argument& b) {
  std::optional<int> ma = Named(kMonths, a), mb = Named(kMonths, b);
  if (ma && mb) return {Within(now.civil.month, *ma + 1, *mb + 1), true};
  if (a.IsText || b.IsText) return {};
  if (IsDay(a.Number) && IsDay(b.Number)) return {Within(now.civil.day, a.Number, b.Number), true};
  if (!IsDay(a.Number) && !IsDay(b.Number)) {
    return {Within(now.civil.year, a.Number, b.Number), true};
  }
  return {};
}

Understood DateFour(const Reading& now, std::span<const Argument> a) {
  const auto month = [&](std::size_t i) { return Named(kMonths, a[i]); };
  if (std::optional<int> m1 = month(0)) {
    std::optional<int> m2 = month(2);
    if (!m2 || a[1].IsText || a[3].IsText) return {};
    return {Within(std::int64_t{now.civil.year} * 100 + now.civil.month,
                   Held(a[1]) * 100 + *m1 + 1, Held(a[3]) * 100 + *m2 + 1),
            true};
  }
  std::optional<int> m1 = month(1), m2 = month(3);
  if (!m1 || !m2 || a[0].IsText || a[2].IsText) return {};
  return {Within(now.civil.month * 100 + now.civil.day, (*m1 + 1) * 100 + Held(a[0]),
                 (*m2 + 1) * 100 + Held(a[2])),
          true};
}

Understood DateSix(const Reading& now, std::span<const Argument> a) {
  std::optional<int> m1 = Named(kMonths, a[1]), m2 = Named(kMonths, a[4]);
  if (!m1 || !m2 || a[0].IsText || a[2].IsText || a[3].IsText || a[5].IsText) return {};
  const auto ymd = [](std::int64_t y, std::int64_t m, std::int64_t d) {
    return y * 10000 + m * 100 + d;
  };
  return {Within(ymd(now.civil.year, now.civil.month, now.civil.day),
                 ymd(Held(a[2]), *m1 + 1, Held(a[0])), ymd(Held(a[5]), *m2 + 1, Held(a[3]))),
          true};
}

}  // namespace

Understood DateRange(const Ports& ports, std::span<const Argument> all) {
  const Split s = SplitGMT(all);
  // The clock is read before the arguments are looked at.
  std::optional<Reading> now = At(ports, s.gmt);
  if (!now) return {};
  switch (s.args.size()) {
    case 1: return DateOne(*now, s.args[0]);
    case 2: return DateTwo(*now, s.args[0], s.args[1]);
    case 4: return DateFour(*now, s.args);
    case 6: return DateSix(*now, s.args);
    default: return {};
  }
}

}  // namespace vantrel::core::pac
