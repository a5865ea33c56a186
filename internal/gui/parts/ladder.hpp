// The type ladder: every text takes its size, colour, weight and face from a
// rung, so no screen chooses a font size or a text colour of its own.
#pragma once

#include <string_view>

#include "internal/gui/look/look.hpp"

namespace vantrel::gui::parts {

enum Style : int {
  Title = 0,
  Heading = 1,
  Lead = 2,
  Body = 3,
  BodyMuted = 4,
  Strong = 5,
  Caption = 6,
  CaptionMuted = 7,
  CaptionStrong = 8,
  Mono = 9,
  MonoMuted = 10,
};

struct Rung {
  std::string_view Size;  // a size name of the theme
  look::Role Ink;
  bool Bold = false;
  bool Mono = false;
};

// The rung of a style; a value outside the ladder reads as Body.
const Rung& RungOf(Style style);

}  // namespace vantrel::gui::parts
