// The report screen: who was asked and the verdict, over the layer rail and
// the page of the chosen layer. A layer page is built the first time it is
// shown and then kept, so going back to it shows it as it was left.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::screens {

struct ReportView {
  parts::Button* New = nullptr;
  parts::Button* Save = nullptr;
  parts::Button* Again = nullptr;
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
  parts::Rail* rail = nullptr;
  parts::Box* shown = nullptr;  // holds the page on display
  model::Report report;
  std::map<int, QPointer<QWidget>> pages;  // by layer index, as first shown
  QWidget* shelf = nullptr;  // hidden: keeps the pages not on display

  // Puts the page of layer `index` on display, built on first use with no
  // row open; nothing for an index outside the layers.
  void show(int index);
};

struct ReportScreen {
  QWidget* Screen = nullptr;
  // Lives as long as the screen; the rail's choices go to it.
  std::shared_ptr<ReportView> View;
};

// `selected`: the layer whose page is shown first; `open`: the trust-store
// row of that page shown open (-1 for none).
ReportScreen Report(const look::Resource& icon, const model::Report& report, int selected, int open);

}  // namespace vantrel::gui::screens
