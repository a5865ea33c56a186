// A card whose head opens and closes its body: the options of the start
// screen. While closed, the head shows a one-line summary of the body.
#pragma once

#include <string>
#include <string_view>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

Pressable* Fold(std::string title, std::string closed, bool open, const Objects& body);

// The head of a fold: sign, title and, only when closed, the closed line cut
// to the room left, over a band that shows hover, press and focus.
QWidget* foldHead(std::string_view title, std::string_view closed, State state, bool open);

}  // namespace vantrel::gui::parts
