// Installs the look on the application, once, before the first window.
#pragma once

#include <QApplication>

#include <string>

#include "internal/gui/look/theme.hpp"

namespace vantrel::gui::look {

// Registers the embedded faces and sets the Fusion style, a palette from the
// toolkit roles and Inter at the body size, all from the installed theme.
void Apply(QApplication& app);

// The style sheet of the stock entries, tick boxes and scroll bars, from the
// installed theme.
std::string StyleSheet();

// Gives a stock control (and what it holds) that sheet, and returns it. Set
// on each control, never on the window or the application: Qt restyles every
// widget a sheet reaches, and a whole subtree again each time it is put in a
// container, which for the thousands of containers and texts a screen is
// built of costs most of the time it takes to show.
template <typename Control>
Control* Dressed(Control* control) {
  control->setStyleSheet(QString::fromStdString(StyleSheet()));
  return control;
}

// The theme Apply installed.
const Ours& Installed();

// The Qt font for a text style at a pixel size.
QFont QtFont(const Font& font, int pixelSize);

}  // namespace vantrel::gui::look
