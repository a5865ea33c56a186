// Choosing among pressables of which exactly one is open: rail entries, tabs
// and tool-list entries.
#pragma once

#include <span>

#include "internal/gui/parts/pressable.hpp"

namespace vantrel::gui::parts {

// Opens entry `i` and closes the one at `chosen`, which becomes `i`. False,
// with nothing changed, when `i` is already chosen or outside the entries.
bool choose(std::span<Pressable* const> entries, int& chosen, int i);

}  // namespace vantrel::gui::parts
