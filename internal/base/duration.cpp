#include "internal/base/duration.hpp"

#include <cstdint>
#include <limits>

namespace vantrel::base {
namespace {

// Writes the low `prec` digits of v as a fraction (trailing zeros and a bare
// point dropped) in front of `tail`, and returns v without those digits.
std::uint64_t PrependFraction(std::string& tail, std::uint64_t v, int prec) {
  std::string digits;
  bool print = false;
  for (int i = 0; i < prec; ++i) {
    int digit = static_cast<int>(v % 10);
    print = print || digit != 0;
    if (print) digits.insert(digits.begin(), static_cast<char>('0' + digit));
    v /= 10;
  }
  if (print) tail.insert(0, "." + digits);
  return v;
}

}  // namespace

std::string DurationText(Duration d) {
  const std::int64_t n = d.count();
  if (n == 0) return "0s";
  // Unsigned so that the most negative duration has a magnitude.
  std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string out;
  if (u < 1'000'000'000) {
    int prec = 6;
    out = "ms";
    if (u < 1'000) {
      prec = 0;
      out = "ns";
    } else if (u < 1'000'000) {
      prec = 3;
      out = "µs";
    }
    u = PrependFraction(out, u, prec);
    out.insert(0, std::to_string(u));
  } else {
    out = "s";
    u = PrependFraction(out, u, 9);
    out.insert(0, std::to_string(u % 60));
    u /= 60;
    if (u > 0) {
      out.insert(0, std::to_string(u % 60) + "m");
      u /= 60;
      if (u > 0) out.insert(0, std::to_string(u) + "h");
    }
  }
  if (n < 0) out.insert(0, "-");
  return out;
}

Duration RoundToMillisecond(Duration d) {
  constexpr std::int64_t m = 1'000'000;
  const std::int64_t n = d.count();
  std::int64_t r = n % m;
  if (r < 0) r = -r;
  const bool down = r + r < m;  // toward zero when under half
  if (n < 0) {
    if (down) return Duration(n + r);
    if (n < std::numeric_limits<std::int64_t>::min() + (m - r)) return Duration::min();
    return Duration(n - (m - r));
  }
  if (down) return Duration(n - r);
  if (n > std::numeric_limits<std::int64_t>::max() - (m - r)) return Duration::max();
  return Duration(n + (m - r));
}

long long Milliseconds(Duration d) { return d.count() / 1'000'000; }

}  // namespace vantrel::base
