// The menu of save forms that the report's Save report button opens.
#pragma once

#include <QWidget>

#include <functional>

#include "internal/gui/request/request.hpp"

namespace vantrel::gui::window {

// Shows the menu over `canvas`, not modal, right-aligned 4 under `anchor`,
// with the keyboard focus on its first row. Choosing a row hides it and
// calls `chosen` with that row's format; Escape hides it and gives the
// focus back to the anchor; the focus moving elsewhere hides it too.
// Returns the menu, a child of `canvas`.
QWidget* SaveMenu(QWidget* canvas, QWidget* anchor, std::function<void(const request::Format&)> chosen);

}  // namespace vantrel::gui::window
