// The gallery window's content: every part of the window in every state it
// can take, drawn from the example report, page after page in one scroll.
// It runs nothing; its buttons have no actions, though copy buttons copy.
#pragma once

#include <QWidget>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/model/model.hpp"

namespace vantrel::gui::catalogue {

// A piece of the gallery and the box in it that takes the keyboard focus
// when the gallery opens: the one captioned "keyboard focus".
struct Focusing {
  QWidget* Object = nullptr;
  QWidget* Focus = nullptr;
};

// The report must hold the six layers L0 to L5, in order: the pages take
// them by position.
Focusing All(const look::Resource& icon, const model::Report& report);

// The pages, in the order All shows them.
Focusing Parts(const look::Resource& icon, const model::Report& report);
QWidget* ToolParts();
QWidget* TypeLadder(const model::Report& report);

}  // namespace vantrel::gui::catalogue
