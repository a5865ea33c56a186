// The Tools place: the header, a searchable list of the offline tools by
// category, and beside it the page of the chosen tool. The view starts
// nothing; the window's controller wires the pages.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/screens/links.hpp"
#include "internal/gui/screens/tools_page.hpp"

namespace vantrel::gui::screens {

struct ToolsView {
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
  parts::ToolList* List = nullptr;
  // One page per tool of the catalogue, built with the place.
  std::map<std::string, std::unique_ptr<ToolPage>, std::less<>> Pages;

  // Puts the page of `tool` on display; nothing for a tool without a page.
  void show(std::string_view tool);
  // The page of the tool the list has chosen; null when none is.
  ToolPage* Shown() const;

  // The container that holds the page on display.
  parts::Box* shown = nullptr;
};

struct ToolsScreen {
  QWidget* Screen = nullptr;
  std::unique_ptr<ToolsView> View;
};

ToolsScreen Tools(const look::Resource& icon, const std::string& version);

}  // namespace vantrel::gui::screens
