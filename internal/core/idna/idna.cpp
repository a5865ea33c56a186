/*
 * Converts a host name to ASCII one label at a time. ToASCII lower-cases a name that has a high
 * byte, splits it at the dots and hands each label that still has one to Convert. Convert checks
 * the encoding, the length and combining marks before it calls Punycode, and its first error goes
 * back to the caller as it is.
 */
#include "internal/core/idna/idna.hpp"

#include <algorithm>
#include <vector>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/idna/punycode.hpp"

namespace vantrel::core::idna {
namespace {

constexpr std::size_t kMaxCodePoints = 512;
constexpr std::size_t kMaxLabelOctets = 63;

// The cast matters where char is signed: a byte such as 0xC3 is negative there and would never
// compare as 0x80 or above.
bool HasHighByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  while (!s.empty()) {
    base::Decoded d = base::DecodeRune(s);
    out.push_back(d.rune);
    s.remove_prefix(d.width);
  }
  return out;
}

}  // namespace

base::Result<std::string> Convert(std::string_view label) {
  if (!base::ValidUTF8(label)) {
    return base::Fail(
        base::Errorf("the label {} is not valid UTF-8, so there is no name in it to convert",
                     base::Quote(label)));
  }
  std::vector<char32_t> runes = CodePoints(label);
  if (runes.size() > kMaxCodePoints) {
    return base::Fail(base::Errorf(
        "the label {} holds {} characters, which is past anything a DNS label can carry",
        base::Quote(label), runes.size()));
  }
  // Punycode encodes the code points as they stand, so "e" followed by U+0301 would give a
  // different name from the single letter é.
  if (std::any_of(runes.begin(), runes.end(), base::IsMark)) {
    return base::Fail(base::Errorf(
        "the name carries a combining mark in {}, and vantrel converts international names without "
        "composing "
        "them first - give the name in its xn-- form, which is what your browser sends",
        base::Quote(label)));
  }
  base::Result<std::string> digits = Punycode(runes);
  if (!digits) return base::Fail(digits.error());
  std::string encoded = "xn--" + *digits;
  // The prefix counts towards the limit: 55 times "a" plus "ü" gives 4 + 55 + 4 = 63 octets and
  // passes.
  if (encoded.size() > kMaxLabelOctets) {
    return base::Fail(base::Errorf(
        "the label {} becomes {}, which is {} octets and {} is the most a DNS label may carry",
        base::Quote(label), encoded, encoded.size(), kMaxLabelOctets));
  }
  return encoded;
}

base::Result<std::string> ToASCII(std::string_view host) {
  if (!HasHighByte(host)) return std::string(host);
  std::string lowered = base::ToLower(host);
  std::string out;
  std::string_view rest = lowered;
  for (bool first = true;; first = false) {
    std::size_t dot = rest.find('.');
    std::string_view label = rest.substr(0, dot);
    if (!first) out += '.';
    if (HasHighByte(label)) {
      base::Result<std::string> converted = Convert(label);
      if (!converted) return converted;
      out += *converted;
    } else {
      out += label;
    }
    // The end is tested after the label is written, so a trailing dot still yields its empty last
    // label and is kept.
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return out;
}

}  // namespace vantrel::core::idna
