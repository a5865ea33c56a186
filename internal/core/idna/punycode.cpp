/*
 * Encodes a list of code points as Punycode. The basic ones are copied out first; the others are
 * inserted in rising order of value, each as a distance written by AppendNumber. Adapt moves the
 * bias after every insertion and Threshold derives the digit limits from it, so a decoder must be
 * able to repeat the same steps in the same order.
 */
#include "internal/core/idna/punycode.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantrel::core::idna {
namespace {

constexpr std::uint64_t kBase = 36;
constexpr std::uint64_t kTMin = 1;
constexpr std::uint64_t kTMax = 26;
constexpr std::uint64_t kSkew = 38;
constexpr std::uint64_t kDamp = 700;
constexpr std::uint64_t kInitialBias = 72;
constexpr char32_t kInitialN = 128;
// The decoder of the other side counts in 32 bits; a delta past that could
// not be read back.
constexpr std::uint64_t kMaxDelta = 0xFFFFFFFFu;

base::Error Overflow() { return base::Errorf("the name is too long to be written in Punycode"); }

char Digit(std::uint64_t d) {
  return d < 26 ? static_cast<char>('a' + d) : static_cast<char>('0' + d - 26);
}

std::uint64_t Adapt(std::uint64_t delta, std::uint64_t num_points, bool first_time) {
  delta = first_time ? delta / kDamp : delta / 2;
  delta += delta / num_points;
  std::uint64_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

std::uint64_t Threshold(std::uint64_t k, std::uint64_t bias) {
  if (k <= bias) return kTMin;
  if (k >= bias + kTMax) return kTMax;
  return k - bias;
}

// Writes the lowest digit first, and a digit below its threshold ends the number. For "bücher" q
// is 745 and bias 72: two thresholds of 1 give "k" and "v", then 0 is below 26 and gives "a".
void AppendNumber(std::string& out, std::uint64_t q, std::uint64_t bias) {
  for (std::uint64_t k = kBase;; k += kBase) {
    std::uint64_t t = Threshold(k, bias);
    if (q < t) break;
    out += Digit(t + (q - t) % (kBase - t));
    q = (q - t) / (kBase - t);
  }
  out += Digit(q);
}

}  // namespace

base::Result<std::string> Punycode(const std::vector<char32_t>& code_points) {
  std::string out;
  for (char32_t c : code_points) {
    if (c < kInitialN) out += static_cast<char>(c);
  }
  const std::uint64_t basic = out.size();
  if (basic > 0) out += '-';

  char32_t n = kInitialN;
  std::uint64_t delta = 0;
  std::uint64_t bias = kInitialBias;
  for (std::uint64_t handled = basic; handled < code_points.size();) {
    char32_t m = std::numeric_limits<char32_t>::max();
    for (char32_t c : code_points) {
      if (c >= n) m = std::min(m, c);
    }
    // Each skipped value costs one step per insertion position, of which there are handled + 1:
    // for "bücher" that is 124 * 6 = 744.
    delta += static_cast<std::uint64_t>(m - n) * (handled + 1);
    if (delta > kMaxDelta) return base::Fail(Overflow());
    n = m;
    for (char32_t c : code_points) {
      if (c < n && ++delta > kMaxDelta) return base::Fail(Overflow());
      if (c != n) continue;
      AppendNumber(out, delta, bias);
      bias = Adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return out;
}

}  // namespace vantrel::core::idna
