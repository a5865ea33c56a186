// What assistive technology is told about a limited box: its text, caret
// and selections as for any text box, and an editing interface whose every
// insertion goes through the box's own limit first.
#pragma once

#include <QAccessibleInterface>

#include "internal/gui/parts/limited_entry.hpp"

namespace vantrel::gui::window {

// The interface of `entry`, named by the entry's accessible name (its
// label).
QAccessibleInterface* DescribeLimited(parts::LimitedEntry* entry);

}  // namespace vantrel::gui::window
