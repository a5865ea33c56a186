#include "internal/base/utf8.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vantrel::base {
namespace {

constexpr char32_t kMaxRune = 0x10FFFF;

bool IsSurrogate(char32_t r) { return r >= 0xD800 && r <= 0xDFFF; }
bool ValidRune(char32_t r) { return r <= kMaxRune && !IsSurrogate(r); }
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

utf8proc_category_t Category(char32_t r) {
  if (r > kMaxRune) return UTF8PROC_CATEGORY_CN;
  return utf8proc_category(static_cast<utf8proc_int32_t>(r));
}

bool InCategories(char32_t r, utf8proc_category_t first, utf8proc_category_t last) {
  const utf8proc_category_t c = Category(r);
  return c >= first && c <= last;
}

template <class Map>
std::string MapRunes(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const Decoded d = DecodeRune(s);
    if (d.width == 1 && d.rune == kRuneError) {
      out += s[0];
    } else {
      AppendRune(out, map(d.rune));
    }
    s.remove_prefix(d.width);
  }
  return out;
}

}  // namespace

Decoded DecodeRune(std::string_view s) {
  if (s.empty()) return {kRuneError, 0};
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t width;
  char32_t r;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    width = 2, r = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    width = 3, r = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    width = 4, r = b0 & 0x07, min = 0x10000;
  } else {
    return {kRuneError, 1};
  }
  if (s.size() < width) return {kRuneError, 1};
  for (std::size_t i = 1; i < width; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (!IsContinuation(b)) return {kRuneError, 1};
    r = (r << 6) | (b & 0x3F);
  }
  if (r < min || !ValidRune(r)) return {kRuneError, 1};
  return {r, width};
}

bool ValidUTF8(std::string_view s) {
  while (!s.empty()) {
    // Most text is ASCII: eight bytes are looked at together.
    std::uint64_t eight;
    if (s.size() >= sizeof eight) {
      std::memcpy(&eight, s.data(), sizeof eight);
      if ((eight & 0x8080808080808080ULL) == 0) {
        s.remove_prefix(sizeof eight);
        continue;
      }
    }
    const Decoded d = DecodeRune(s);
    if (d.width == 1 && d.rune == kRuneError) return false;
    s.remove_prefix(d.width);
  }
  return true;
}

void AppendRune(std::string& out, char32_t r) {
  if (!ValidRune(r)) r = kRuneError;
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

std::size_t RuneCount(std::string_view s) {
  std::size_t n = 0;
  for (; !s.empty(); ++n) s.remove_prefix(DecodeRune(s).width);
  return n;
}

bool IsPrint(char32_t r) {
  return r == ' ' || InCategories(r, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_SO);
}

bool IsGraphic(char32_t r) {
  return InCategories(r, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_ZS);
}

bool IsLetter(char32_t r) { return InCategories(r, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LO); }
bool IsDecimalDigit(char32_t r) { return Category(r) == UTF8PROC_CATEGORY_ND; }
bool IsMark(char32_t r) { return InCategories(r, UTF8PROC_CATEGORY_MN, UTF8PROC_CATEGORY_ME); }

bool IsSpace(char32_t r) {
  switch (r) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return r >= 0x2000 && r <= 0x200A;
  }
}

char32_t ToLower(char32_t r) {
  if (!ValidRune(r)) return r;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(r)));
}

char32_t ToUpper(char32_t r) {
  // utf8proc upper-cases ß to ẞ, which the simple mapping of the Unicode
  // data (and Go) does not.
  if (!ValidRune(r) || r == 0xDF) return r;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(r)));
}

char32_t SimpleFold(char32_t r) {
  if (!ValidRune(r)) return r;
  utf8proc_int32_t folded[4];
  int boundclass = 0;
  if (utf8proc_decompose_char(static_cast<utf8proc_int32_t>(r), folded, 4, UTF8PROC_CASEFOLD, &boundclass) == 1) {
    return static_cast<char32_t>(folded[0]);
  }
  // utf8proc knows only the full folding; where that expands a rune, the
  // simple one is its lower case, except for U+0130, which only Turkic folds.
  return r == 0x130 ? r : ToLower(r);
}

bool EqualFold(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    const Decoded x = DecodeRune(a);
    const Decoded y = DecodeRune(b);
    if (SimpleFold(x.rune) != SimpleFold(y.rune)) return false;
    a.remove_prefix(x.width);
    b.remove_prefix(y.width);
  }
  return a.empty() && b.empty();
}

std::string ToLower(std::string_view s) { return MapRunes(s, [](char32_t r) { return ToLower(r); }); }
std::string ToUpper(std::string_view s) { return MapRunes(s, [](char32_t r) { return ToUpper(r); }); }

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimSpace(std::string_view s) {
  std::size_t begin = s.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < s.size();) {
    Decoded d = DecodeRune(s.substr(i));
    if (!IsSpace(d.rune)) {
      begin = std::min(begin, i);
      end = i + d.width;
    }
    i += d.width;
  }
  return begin < end ? s.substr(begin, end - begin) : std::string_view{};
}

std::string ToValidUTF8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool inBad = false;
  while (!s.empty()) {
    const Decoded d = DecodeRune(s);
    const bool bad = d.width == 1 && d.rune == kRuneError;
    if (bad && !inBad) AppendRune(out, kRuneError);
    if (!bad) out += s.substr(0, d.width);
    inBad = bad;
    s.remove_prefix(d.width);
  }
  return out;
}

std::string_view CutAt(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t cut = limit;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(s[cut]))) --cut;
  return s.substr(0, cut);
}

}  // namespace vantrel::base
