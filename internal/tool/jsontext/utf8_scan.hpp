// Byte-level UTF-8 scanning for the reader and the writer, which need
// positions and speed rather than runes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel::tool::jsontext::detail {

// Width of the valid UTF-8 sequence that starts at p[0] (a byte of 0x80 or
// more), given `left` bytes from p on; 0 when no valid sequence starts there.
// Surrogates, over-long forms and values past U+10FFFF are invalid.
inline std::size_t SequenceWidth(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 2) return 0;
    const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
    if (p[1] < lo || p[1] > hi) return 0;
    return cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 2) return 0;
    const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < lo || p[1] > hi) return 0;
    return cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

// True when the eight bytes from p on are all ASCII.
inline bool EightAscii(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return (w & 0x8080808080808080ULL) == 0;
}

// Index of the first byte that does not begin a valid UTF-8 sequence, or
// npos when all of s is valid.
inline std::size_t FirstInvalidUTF8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n && EightAscii(p + i)) {
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t w = SequenceWidth(p + i, n - i);
    if (w == 0) return i;
    i += w;
  }
  return std::string_view::npos;
}

}  // namespace vantrel::tool::jsontext::detail
