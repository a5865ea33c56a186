#include "internal/base/base64.hpp"

#include <array>
#include <cstdint>

namespace vantrel::base {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> digits(std::string_view alphabet) {
  std::array<std::int8_t, 256> t{};
  t.fill(kBad);
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  t['\n'] = t['\r'] = kSkip;
  return t;
}

constexpr auto kStandard = digits(kAlphabet);
constexpr auto kURL = digits("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

Error Illegal(std::size_t at) {
  return Error::Typed(fmt::format("illegal base64 data at input byte {}", at), Base64Fault{at});
}

// Appends the bytes of `chars` data characters (2 to 4); false when strict
// and the bits below the last byte are not zero.
bool Put(std::string& out, const std::uint32_t (&quad)[4], std::size_t chars, bool strict) {
  const std::uint32_t v = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
  if (strict && ((chars == 3 && (v & 0xFF) != 0) || (chars == 2 && (v & 0xFFFF) != 0))) {
    return false;
  }
  const char b[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8 & 0xFF),
                     static_cast<char>(v & 0xFF)};
  out.append(b, chars - 1);
  return true;
}

}  // namespace

Result<std::string> DecodeBase64(std::string_view text, const Base64Form& form) {
  const auto& digit = form.url ? kURL : kStandard;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t quad[4] = {0, 0, 0, 0};
  std::size_t have = 0;  // characters of the current quantum
  std::size_t pad = 0;   // '=' seen in it
  std::size_t last = 0;  // position of the last character read
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::int8_t d = digit[c];
    if (d == kSkip) continue;
    if (c == '=') {
      // Padding only closes a quantum of two or three characters.
      if (!form.padded || have < 2) return Fail(Illegal(i));
      ++pad;
      quad[have++] = 0;
    } else {
      if (d == kBad || pad > 0) return Fail(Illegal(i));
      quad[have++] = static_cast<std::uint32_t>(d);
    }
    last = i;
    if (have < 4) continue;
    if (!Put(out, quad, 4 - pad, form.strict)) return Fail(Illegal(last - pad));
    have = 0;
    if (pad > 0) {
      // Nothing but line breaks may follow the padding.
      for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (digit[static_cast<unsigned char>(text[j])] != kSkip) return Fail(Illegal(j));
      }
      return out;
    }
  }
  if (have == 0) return out;
  // One character alone carries no whole byte, with padding or without.
  if (have == 1) return Fail(Illegal(form.padded ? text.size() : last));
  if (form.padded) return Fail(Illegal(text.size()));
  for (std::size_t k = have; k < 4; ++k) quad[k] = 0;
  if (!Put(out, quad, have, form.strict)) return Fail(Illegal(last));
  return out;
}

Result<std::string> DecodeBase64Strict(std::string_view text) {
  return DecodeBase64(text, Base64Form{});
}

std::string EncodeBase64(std::string_view data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  const auto byte = [&](std::size_t i) -> std::uint32_t {
    return i < data.size() ? static_cast<unsigned char>(data[i]) : 0;
  };
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    const std::size_t present = data.size() - i;  // bytes of this group that exist
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += present > 1 ? kAlphabet[group >> 6 & 63] : '=';
    out += present > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace vantrel::base
