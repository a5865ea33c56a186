/*
 * Reads DER from borrowed bytes without copying: elements and bit strings are spans into the
 * input, which must outlive them. Read takes one element off the front, and Reader repeats that
 * over a shrinking remainder. The value decoders take content without its tag and length, so the
 * caller has to check the tag first. Malformed input gives nullopt, not an error text.
 */
#include "internal/tool/certfacts/der.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace vantrel::tool::certfacts::der {

std::optional<Element> Read(Bytes in) {
  if (in.size() < 2 || (in[0] & 0x1F) == 0x1F) return std::nullopt;
  std::size_t header = 2;
  std::size_t length = in[1];
  if (length & 0x80) {
    const std::size_t count = length & 0x7F;
    // Indefinite (0x80) is BER; more than four length octets is never a
    // certificate this program can hold.
    if (count == 0 || count > 4 || in.size() < 2 + count || in[2] == 0) return std::nullopt;
    // For 82 01 2C the count is 2, the length 300 and the header 4 bytes. Lengths below 128 must
    // use the short form, so 81 7F is refused and 81 80 passes.
    length = 0;
    for (std::size_t i = 0; i < count; ++i) length = (length << 8) | in[2 + i];
    if (length < 0x80) return std::nullopt;
    header += count;
  }
  // Subtracting the header, already known to fit, avoids the overflow that header + length could
  // have.
  if (length > in.size() - header) return std::nullopt;
  return Element{in[0], in.first(header + length), in.subspan(header, length)};
}

std::optional<Element> Reader::Next() {
  auto element = Read(rest_);
  // Staying put on failure lets Done() tell the end from bad bytes.
  if (element) rest_ = rest_.subspan(element->whole.size());
  return element;
}

std::optional<Element> Reader::NextIf(std::uint8_t tag) {
  auto element = Read(rest_);
  if (!element || element->tag != tag) return std::nullopt;
  rest_ = rest_.subspan(element->whole.size());
  return element;
}

std::optional<std::string> OIDText(Bytes content) {
  if (content.empty() || (content.back() & 0x80)) return std::nullopt;
  std::string text;
  std::uint64_t arc = 0;
  bool first = true;
  bool start = true;
  for (std::uint8_t byte : content) {
    if (start && byte == 0x80) return std::nullopt;  // a padded arc
    // Another shift by 7 would push set bits off the top.
    if (arc > (UINT64_MAX >> 7)) return std::nullopt;
    arc = (arc << 7) | (byte & 0x7F);
    start = !(byte & 0x80);
    if (!start) continue;
    if (first) {
      // The first number packs two arcs as 40 * top + second, and only top 2 allows a second arc
      // of 40 or more. So 55 1D 11 starts with 85, giving 2.5, and reads 2.5.29.17.
      const std::uint64_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
      text = fmt::format("{}.{}", top, arc - 40 * top);
      first = false;
    } else {
      text += fmt::format(".{}", arc);
    }
    arc = 0;
  }
  return text;
}

std::optional<bool> Boolean(Bytes content) {
  if (content.size() != 1 || (content[0] != 0x00 && content[0] != 0xFF)) return std::nullopt;
  return content[0] == 0xFF;
}

std::optional<BitString> ReadBitString(Bytes content) {
  if (content.empty() || content[0] > 7) return std::nullopt;
  const std::uint8_t unused = content[0];
  const Bytes bits = content.subspan(1);
  // With 3 unused bits the mask is 7: content 03 A8 passes and holds 5 bits.
  if (bits.empty() ? unused != 0 : (bits.back() & ((1u << unused) - 1)) != 0) return std::nullopt;
  return BitString{bits, bits.size() * 8 - unused};
}

std::optional<std::int64_t> Integer(Bytes content) {
  if (content.empty() || content.size() > 8) return std::nullopt;
  // A leading byte that only repeats the sign of the next is not minimal.
  if (content.size() > 1 && ((content[0] == 0x00 && !(content[1] & 0x80)) ||
                             (content[0] == 0xFF && (content[1] & 0x80)))) {
    return std::nullopt;
  }
  // Starting from all ones extends the sign: FE D4 becomes -300.
  std::uint64_t value = (content[0] & 0x80) ? ~std::uint64_t{0} : 0;
  for (std::uint8_t byte : content) value = (value << 8) | byte;
  return static_cast<std::int64_t>(value);
}

std::string Hex(Bytes bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

std::optional<std::int64_t> SmallInteger(Bytes content) {
  // Four bytes with the top bit clear reach at most 7F FF FF FF.
  if (content.empty() || content.size() > 4 || (content[0] & 0x80)) return std::nullopt;
  if (content.size() > 1 && content[0] == 0 && !(content[1] & 0x80)) return std::nullopt;
  std::int64_t value = 0;
  for (std::uint8_t byte : content) value = (value << 8) | byte;
  return value;
}

std::vector<std::uint8_t> Copy(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> Magnitude(Bytes content) {
  std::vector<std::uint8_t> out(content.begin(), content.end());
  if (!out.empty() && (out[0] & 0x80)) {
    // Negative: the magnitude is the two's complement, inverted plus one.
    for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(~byte);
    // The carry moves left only while a byte wraps to 0: FF 00 (-256) inverts to 00 FF and becomes
    // 01 00. The first byte is at most 7F after inverting, so the carry never runs off the front.
    for (auto it = out.rbegin(); it != out.rend() && ++*it == 0; ++it) {
    }
  }
  out.erase(out.begin(), std::ranges::find_if(out, [](std::uint8_t byte) { return byte != 0; }));
  return out;
}

}  // namespace vantrel::tool::certfacts::der
