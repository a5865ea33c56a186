// The start screen: what to reach, the options, and the promise that nothing
// is changed.
#pragma once

#include <QWidget>

#include <string>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/screens/start_form.hpp"

namespace vantrel::gui::screens {

struct StartScreen {
  QWidget* Screen = nullptr;
  StartForm Form;
};

// `software`: the software renderer draws the window, which the screen says.
StartScreen Start(const look::Resource& icon, const std::string& version, bool optionsOpen, bool software);

}  // namespace vantrel::gui::screens
