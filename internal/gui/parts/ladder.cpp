/*
 * Finds the size name, ink, weight and face of a text style in one fixed table.
 */
#include "internal/gui/parts/ladder.hpp"

#include <array>

namespace vantrel::gui::parts {

const Rung& RungOf(Style style) {
  // Rows are found by position, so their order must match the numbers of Style. The table is
  // static because callers get a reference into it.
  static const std::array<Rung, 11> ladder{{
      {"headingText", "ink", true, false},        // Title
      {"subHeadingText", "ink", true, false},     // Heading
      {"text.lead", "ink", false, false},         // Lead
      {"text", "ink", false, false},              // Body
      {"text", "ink.muted", false, false},        // BodyMuted
      {"text", "ink", true, false},               // Strong
      {"helperText", "ink", false, false},        // Caption
      {"helperText", "ink.muted", false, false},  // CaptionMuted
      {"helperText", "ink.muted", true, false},   // CaptionStrong
      {"text.mono", "ink", false, true},          // Mono
      {"text.mono", "ink.muted", false, true},    // MonoMuted
  }};
  const auto i = static_cast<std::size_t>(style);
  // A negative style turns into a huge unsigned index, so this one comparison catches values off
  // either end.
  return i < ladder.size() ? ladder[i] : ladder[Body];
}

}  // namespace vantrel::gui::parts
