// The header that tops every main screen: the program's name and version,
// the tabs of the two places, and the header links at the right end.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::screens {

// The places of the window, in the order of the header's tabs.
inline constexpr int PlaceDiagnose = 0;
inline constexpr int PlaceTools = 1;

// A header with the controls its owner wires: new link buttons without a
// tap action, and tabs that tell no one yet.
struct Head {
  QWidget* Header = nullptr;
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
};

// The header with `place` chosen among the tabs.
Head head(const look::Resource& icon, const std::string& version, int place);

}  // namespace vantrel::gui::screens
