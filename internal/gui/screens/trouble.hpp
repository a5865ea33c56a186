// The problem screen: why a run gave no report, what vantrel printed, what
// to do, and Back.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "internal/gui/flow/trouble.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::screens {

struct TroubleView {
  parts::Button* Back = nullptr;
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
};

struct TroubleScreen {
  QWidget* Screen = nullptr;
  TroubleView View;
};

// The four texts of the problem; an empty one is left out.
TroubleScreen Trouble(const look::Resource& icon, const std::string& version, const flow::Sentences& said);

}  // namespace vantrel::gui::screens
