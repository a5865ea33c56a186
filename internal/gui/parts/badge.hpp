// Badges and chips: small rounded pills that say a status with a mark and
// a word tinted by its tone, or a neutral fact with an optional icon.
#pragma once

#include <optional>
#include <string_view>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {

// The status word as given, tinted by its tone over the `over` surface; a
// word outside the four statuses (a lower-case one too) is neutral.
Box* Badge(std::string_view status, const look::Role& over);

// A badge of `tone` showing a word of the caller's own.
Box* Pill(look::Tone tone, std::string_view word, const look::Role& over);

// A neutral pill on the colour of `face`: the icon, when given, then the word.
Box* Chip(std::optional<look::Resource> icon, std::string_view word, const look::Role& face);

}  // namespace vantrel::gui::parts
