// The running screen: the target being diagnosed, the time it has taken
// against its limit, and Cancel.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/changing.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/track.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::screens {

struct RunningView {
  parts::Button* Cancel = nullptr;
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
  parts::Changing* time = nullptr;
  parts::Track* track = nullptr;

  // The time text and the track's share (held to 0..1); the track shows
  // only when the run is bounded. What is already shown is not drawn again.
  void Show(std::string_view text, float share, bool bounded) const;
};

struct RunningScreen {
  QWidget* Screen = nullptr;
  RunningView View;
};

// `target` as typed.
RunningScreen Running(const look::Resource& icon, const std::string& version, std::string_view target);

}  // namespace vantrel::gui::screens
