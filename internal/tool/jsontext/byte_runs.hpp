// Runs of bytes the reader and the writer pass over unchanged, found sixteen
// at a time: most of a document is indentation, names and plain text.
#pragma once

#include <cstddef>

#include <emmintrin.h>

namespace vantrel::tool::jsontext::detail {

// The first index from i on of the bytes of p[i, n) that `stops` marks, or
// n; `stops` gives a byte mask for sixteen bytes at a time (SSE2, which every
// x86-64 processor has), `stop` tests one.
template <class Stops, class Stop>
std::size_t RunEnd(const char* p, std::size_t i, std::size_t n, Stops stops, Stop stop) {
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (const int mask = _mm_movemask_epi8(stops(v))) return i + __builtin_ctz(mask);
  }
  while (i < n && !stop(static_cast<unsigned char>(p[i]))) ++i;
  return i;
}

// Where the white space that starts at i ends.
inline std::size_t SpaceEnd(const char* p, std::size_t i, std::size_t n) {
  auto stops = [](__m128i v) {
    const __m128i space = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    return _mm_xor_si128(space, _mm_set1_epi8(-1));
  };
  return RunEnd(p, i, n, stops,
                [](unsigned char c) { return c != ' ' && c != '\n' && c != '\t' && c != '\r'; });
}

// Inside a string's quotes: the first quote, backslash or control character.
inline std::size_t StringTextEnd(const char* p, std::size_t i, std::size_t n) {
  auto stops = [](__m128i v) {
    const __m128i control =
        _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    return _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                              _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
  };
  return RunEnd(p, i, n, stops,
                [](unsigned char c) { return c == '"' || c == '\\' || c < 0x20; });
}

// The first byte a writer may have to escape under some escaping: anything
// but printable ASCII, and '"', '\', '<', '>' and '&'.
inline std::size_t VerbatimEnd(const char* p, std::size_t i, std::size_t n) {
  auto stops = [](__m128i v) {
    // Signed, bytes from 0x80 on are below 0x20 too.
    const __m128i unprintable =
        _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    const __m128i quoting =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    const __m128i html = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    return _mm_or_si128(unprintable, _mm_or_si128(quoting, html));
  };
  return RunEnd(p, i, n, stops, [](unsigned char c) {
    return c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&';
  });
}

}  // namespace vantrel::tool::jsontext::detail
