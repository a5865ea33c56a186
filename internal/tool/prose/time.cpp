/*
 * Words for moments and spans of time. Distance picks the direction by comparing the full instants
 * and leaves the amount to Span, which counts whole seconds and gets its singular or plural from
 * Plural.
 */
#include <fmt/format.h>

#include <cstdlib>

#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::prose {

std::string Clock(const base::Instant& t) {
  const base::Instant::Civil c = t.UTC().Fields();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", c.year, c.month, c.day, c.hour,
                     c.minute, c.second);
}

std::string Span(const base::Instant& a, const base::Instant& b) {
  // Fractions are dropped from each moment before subtracting, so 10.9 and 11.1 seconds are 1
  // second apart.
  const std::int64_t s = std::llabs(a.Unix() - b.Unix());
  if (s < 120) return Plural(s, "second");
  if (s < 7200) return Plural(s / 60, "minute");
  if (s < 172800) return Plural(s / 3600, "hour");
  if (s < 63072000) return Plural(s / 86400, "day");
  // Division rounds down: 730 days is 63072000 seconds, just under two years of 31557600, and
  // gives "1 year".
  return Plural(s / 31557600, "year");
}

std::string Distance(const base::Instant& now, const base::Instant& at) {
  if (at.After(now)) return "in " + Span(now, at);
  if (at.Before(now)) return Span(now, at) + " ago";
  return "now";
}

std::string Plural(std::int64_t n, std::string_view unit) {
  return n == 1 ? fmt::format("1 {}", unit) : fmt::format("{} {}s", n, unit);
}

}  // namespace vantrel::tool::prose
