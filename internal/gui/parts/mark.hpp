// Status marks: a 20 by 20 drawing per tone, written here as SVG text and
// held once per tone and colour pair for the life of the program.
#pragma once

#include <string>
#include <string_view>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/picture.hpp"

namespace vantrel::gui::parts {

// The tone of a status word, compared exactly: "FAIL", "PASS", "WARN" and
// "UNKNOWN"; every other text (a lower-case word, the empty text) is neutral.
look::Tone ToneOf(std::string_view status);

// Path data of a regular octagon around (cx, cy), corners at 22.5 + 45·i
// degrees, numbers with two decimals whatever the process locale.
std::string octagon(double cx, double cy, double r);

// The mark's SVG text; `fill` and `cut` are written into it as given ("#rrggbb").
std::string markSVG(look::Tone tone, std::string_view fill, std::string_view cut);

// The tone's mark in the palette's colours, made on first use and kept for
// good under "mark-TONE-FILL-CUT.svg". User-interface thread only.
look::Resource markResource(look::Tone tone);

// A picture of the tone's mark, at least `size` by `size`, proportions kept.
Picture* Mark(look::Tone tone, int size);

}  // namespace vantrel::gui::parts
