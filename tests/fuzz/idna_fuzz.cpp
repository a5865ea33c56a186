// International host names: a name that converts is ASCII, keeps its
// labels, and each converted label is at most 63 octets and decodes (by
// the Punycode rules, written out here on their own) to the lower-cased
// label it came from.
#include <optional>

#include "internal/base/utf8.hpp"
#include "internal/core/idna/idna.hpp"
#include "tests/fuzz/property.hpp"

using vantrel::fuzz::Require;

namespace {

// Empty labels are kept, so "a..b" gives three and a trailing dot adds an empty last one; an empty
// name gives one.
std::vector<std::string_view> Labels(std::string_view name) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t dot = name.find('.');
    out.push_back(name.substr(0, dot));
    if (dot == std::string_view::npos) return out;
    name.remove_prefix(dot + 1);
  }
}

// The cast matters where char is signed: bytes from 0x80 up would compare as negative.
bool HasHighByte(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    const auto d = vantrel::base::DecodeRune(s);
    out.push_back(d.rune);
    s.remove_prefix(d.width);
  }
  return out;
}

// RFC 3492 decoding, for the digits after "xn--".
std::optional<std::u32string> Punydecode(std::string_view in) {
  constexpr std::uint64_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
  std::u32string out;
  const std::size_t dash = in.rfind('-');
  std::size_t pos = 0;
  if (dash != std::string_view::npos) {
    // What stands before the last dash is literal: "bcher-kva" starts as "bcher" with the digits
    // "kva". Without a dash the whole input is digits.
    for (char c : in.substr(0, dash)) out.push_back(static_cast<unsigned char>(c));
    pos = dash + 1;
  }
  std::uint64_t n = 128, bias = 72, i = 0;
  for (bool first = true; pos < in.size(); first = false) {
    const std::uint64_t old = i;
    std::uint64_t w = 1;
    for (std::uint64_t k = kBase;; k += kBase) {
      // Running out here means a number was cut short. A digit that continues the number is at
      // least 1, so i grows along with w, and this cap keeps both far from 64-bit overflow.
      if (pos >= in.size() || i > 0x10FFFFull * 1024) return std::nullopt;
      const char c = in[pos++];
      std::uint64_t digit;
      if (c >= 'a' && c <= 'z') digit = c - 'a';
      else if (c >= '0' && c <= '9') digit = c - '0' + 26;
      else return std::nullopt;
      i += digit * w;
      const std::uint64_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
      if (digit < t) break;
      w *= kBase - t;
    }
    // The bias is adapted from the distance just read, before i is reduced below; the first
    // distance is damped by 700 instead of 2.
    std::uint64_t delta = first ? (i - old) / kDamp : (i - old) / 2;
    delta += delta / (out.size() + 1);
    std::uint64_t k = 0;
    for (; delta > ((kBase - kTMin) * kTMax) / 2; k += kBase) delta /= kBase - kTMin;
    bias = k + (kBase * delta) / (delta + kSkew);
    // One number holds both code point and position. For "kva", i is 10 + 21 * 35 = 745 with six
    // places to insert: n becomes 128 + 124 = 252 (ü) and i becomes 1, giving "bücher".
    n += i / (out.size() + 1);
    i %= out.size() + 1;
    if (n > 0x10FFFF) return std::nullopt;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char32_t>(n));
    // Steps past the inserted character, so the next distance counts from behind it.
    ++i;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view host = vantrel::fuzz::Text(data, size);
  auto ascii = vantrel::core::idna::ToASCII(host);
  if (!ascii) {
    vantrel::fuzz::RequireSentence(ascii.error(), "a refusal is a sentence");
    return 0;
  }
  // Compared before any lowering: an all-ASCII name must keep its capitals, while ASCII labels of
  // a mixed name are compared lower-cased below.
  if (!HasHighByte(host)) {
    Require(*ascii == host, "an ASCII name comes back unchanged", *ascii);
    return 0;
  }
  Require(!HasHighByte(*ascii), "a converted name is ASCII", *ascii);
  const std::string lowered = vantrel::base::ToLower(host);
  const auto given = Labels(lowered);
  const auto converted = Labels(*ascii);
  // The loop indexes both lists by the count of the first.
  Require(given.size() == converted.size(), "conversion keeps the labels", *ascii);
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!HasHighByte(given[i])) {
      Require(given[i] == converted[i], "an ASCII label is kept", *ascii);
      continue;
    }
    Require(converted[i].size() <= 63, "a converted label is at most 63 octets", converted[i]);
    Require(converted[i].starts_with("xn--"), "a converted label is an xn-- label", converted[i]);
    const auto decoded = Punydecode(converted[i].substr(4));
    Require(decoded.has_value() && *decoded == CodePoints(given[i]),
            "a converted label decodes to the lower-cased label", converted[i]);
  }
  return 0;
}
