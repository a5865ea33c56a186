// RFC 3339 text of an Instant, written and read as Go's time package does.
#include <cstdlib>

#include "internal/base/instant.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::base {
namespace {

bool IsLeap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of all of s, when it lies within [lo, hi].
std::optional<int> Number(std::string_view s, int lo, int hi) {
  int x = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    x = x * 10 + (c - '0');
  }
  if (x < lo || x > hi) return std::nullopt;
  return x;
}

Error Refuse(std::string_view text, std::string_view why) {
  return Errorf("parsing time {} as RFC 3339: {}", Quote(text), why);
}

// `n` written in `width` decimal digits, leading zeros included.
void Digits(char* to, int width, std::int64_t n) {
  for (int i = width - 1; i >= 0; --i, n /= 10) to[i] = static_cast<char>('0' + n % 10);
}

// 2006-01-02T15:04:05, for a year of four digits: a report writes thousands
// of times, and a format string read for each costs more than the rest.
std::string DateTime(const Instant::Civil& c) {
  char text[] = "0000-00-00T00:00:00";
  Digits(text, 4, c.year);
  Digits(text + 5, 2, c.month);
  Digits(text + 8, 2, c.day);
  Digits(text + 11, 2, c.hour);
  Digits(text + 14, 2, c.minute);
  Digits(text + 17, 2, c.second);
  return std::string(text, sizeof text - 1);
}

}  // namespace

std::string FormatRFC3339(const Instant& t, bool nanos) {
  const Instant::Civil c = t.Fields();
  std::string out = c.year >= 0 && c.year <= 9999
                        ? DateTime(c)
                        : fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", c.year, c.month,
                                      c.day, c.hour, c.minute, c.second);
  if (nanos && c.nanos != 0) {
    char frac[10] = {'.'};
    Digits(frac + 1, 9, c.nanos);
    std::string_view digits(frac, sizeof frac);
    out += digits.substr(0, digits.find_last_not_of('0') + 1);
  }
  if (c.offset == 0) return out + 'Z';
  const int minutes = std::abs(c.offset) / 60;
  return out + fmt::format("{}{:02d}:{:02d}", c.offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

Result<Instant> ParseRFC3339(std::string_view text) {
  std::string_view s = text;
  constexpr std::size_t kDateTime = 19;  // 2006-01-02T15:04:05
  if (s.size() < kDateTime || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
    return Fail(Refuse(text, "not of the form 2006-01-02T15:04:05Z07:00"));
  }
  const auto year = Number(s.substr(0, 4), 0, 9999);
  const auto month = Number(s.substr(5, 2), 1, 12);
  if (!year || !month) return Fail(Refuse(text, "year or month out of range"));
  const auto day = Number(s.substr(8, 2), 1, DaysIn(*month, *year));
  const auto hour = Number(s.substr(11, 2), 0, 23);
  const auto minute = Number(s.substr(14, 2), 0, 59);
  const auto second = Number(s.substr(17, 2), 0, 59);
  if (!day || !hour || !minute || !second) return Fail(Refuse(text, "day or time of day out of range"));
  s.remove_prefix(kDateTime);

  // A fraction of any length; digits past the ninth are dropped.
  std::int32_t nanos = 0;
  if (s.size() >= 2 && (s[0] == '.' || s[0] == ',') && IsDigit(s[1])) {
    std::size_t n = 1;
    for (std::int32_t scale = 100'000'000; n < s.size() && IsDigit(s[n]); ++n, scale /= 10) {
      nanos += (s[n] - '0') * scale;
    }
    s.remove_prefix(n);
  }

  std::int32_t offset = 0;
  if (s != "Z") {
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') {
      return Fail(Refuse(text, "missing or malformed zone (Z or ±hh:mm)"));
    }
    const auto zh = Number(s.substr(1, 2), 0, 23);
    const auto zm = Number(s.substr(4, 2), 0, 59);
    if (!zh || !zm) return Fail(Refuse(text, "zone offset out of range"));
    offset = (*zh * 60 + *zm) * 60 * (s[0] == '-' ? -1 : 1);
  }
  return Instant::FromCivil(*year, *month, *day, *hour, *minute, *second, nanos, offset);
}

}  // namespace vantrel::base
