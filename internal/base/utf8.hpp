// UTF-8 and Unicode helpers. Categories and case come from utf8proc; case
// mapping is always simple (one code point to one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::base {

constexpr char32_t kRuneError = 0xFFFD;

struct Decoded {
  char32_t rune;      // kRuneError for an invalid sequence
  std::size_t width;  // bytes consumed; 1 for an invalid byte, 0 at the end
};

// Go's utf8.DecodeRuneInString: surrogates and over-long forms are invalid.
Decoded DecodeRune(std::string_view s);
bool ValidUTF8(std::string_view s);
void AppendRune(std::string& out, char32_t r);  // invalid runes as U+FFFD
std::size_t RuneCount(std::string_view s);      // invalid bytes count one each

// Go's unicode.IsPrint: categories L, M, N, P, S and the ASCII space.
bool IsPrint(char32_t r);
bool IsGraphic(char32_t r);  // IsPrint plus the other Zs spaces
bool IsLetter(char32_t r);   // L*
bool IsDecimalDigit(char32_t r);  // Nd
bool IsMark(char32_t r);     // Mn, Mc, Me
bool IsSpace(char32_t r);    // Go's unicode.IsSpace

char32_t ToLower(char32_t r);
char32_t ToUpper(char32_t r);
// Unicode simple case folding: one rune to one ("K" and the Kelvin sign to
// "k", "ẞ" to "ß", while "ß" stays itself).
char32_t SimpleFold(char32_t r);
// Equal under simple case folding, rune by rune.
bool EqualFold(std::string_view a, std::string_view b);
// Every rune mapped on its own; invalid bytes are kept as they are.
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
// ASCII-only lower-casing, for protocol words.
std::string AsciiLower(std::string_view s);
bool IsAsciiLetter(char c);  // A-Z, a-z
// The six ASCII spaces of C's isspace in the C locale, whatever the locale.
bool IsAsciiSpace(char c);
// Go's strings.TrimSpace: leading and trailing IsSpace runes removed.
std::string_view TrimSpace(std::string_view s);
// Go's strings.ToValidUTF8 with U+FFFD: each run of bytes that is not
// UTF-8 becomes one U+FFFD.
std::string ToValidUTF8(std::string_view s);
// At most `limit` bytes of s, shortened further so that no character is
// split (Go's habit of cutting back to a rune start).
std::string_view CutAt(std::string_view s, std::size_t limit);

}  // namespace vantrel::base
