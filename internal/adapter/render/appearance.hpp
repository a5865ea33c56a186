// How a status looks on a console: its mark in Unicode and in ASCII, and its
// colour as an ANSI escape sequence.
#pragma once

#include <string>
#include <string_view>

#include "internal/core/status/status.hpp"

namespace vantrel::adapter::render {

// Only the value 1 turns colour on.
enum ColorMode : int { ColorOff = 0, ColorOn = 1 };
// Only the value 1 selects Unicode marks.
enum GlyphMode : int { GlyphASCII = 0, GlyphUnicode = 1 };

// A colour word: "red", "yellow", "blue", "green", or empty for none.
using Color = std::string;

struct Appearance {
  std::string glyph;  // the Unicode mark
  std::string ascii;  // the ASCII mark
  Color color;
};

// The row of a status word; a word outside the four has marks "??" and no colour.
const Appearance& Of(std::string_view status);

std::string Marker(const Appearance& a, GlyphMode mode);

// The Unicode mark whatever the console (the HTML form's mark).
std::string MarkerOf(std::string_view status);

// The text between the status's colour escape and the reset when colour is on
// and the status has a colour; otherwise the text unchanged.
std::string Paint(std::string_view status, ColorMode mode, std::string_view text);

inline const Appearance& Of(const core::status::Status& s) { return Of(s.String()); }
inline std::string MarkerOf(const core::status::Status& s) { return MarkerOf(s.String()); }
inline std::string Paint(const core::status::Status& s, ColorMode mode, std::string_view text) {
  return Paint(s.String(), mode, text);
}

}  // namespace vantrel::adapter::render
