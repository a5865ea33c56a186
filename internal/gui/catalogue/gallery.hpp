// The gallery window's content: every part of the window in every state it
// can take, drawn from the example report, page after page in one scroll.
// It runs nothing; its buttons have no actions, though copy buttons copy.
#pragma once

#include <QWidget>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/model/model.hpp"

namespace vantrel::gui::catalogue {

// The report must hold the six layers L0 to L5, in order: the pages take
// them by position.
struct Gallery {
  QWidget* Content = nullptr;
  QWidget* Focus = nullptr;  // the box captioned "keyboard focus"
};
Gallery All(const look::Resource& icon, const model::Report& report);

// The pages, in the order All shows them.
struct PartsPage {
  QWidget* Page = nullptr;
  QWidget* Focus = nullptr;
};
PartsPage Parts(const look::Resource& icon, const model::Report& report);
QWidget* ToolParts();
QWidget* TypeLadder(const model::Report& report);

}  // namespace vantrel::gui::catalogue
