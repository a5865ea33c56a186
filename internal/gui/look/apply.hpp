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
// installed theme. The window sets it on itself, not on the application:
// under an application sheet Qt polishes a widget's whole subtree again each
// time it is put in a container, which for screens built of nested
// containers costs their depth times their size.
std::string StyleSheet();

// The theme Apply installed.
const Ours& Installed();

// The Qt font for a text style at a pixel size.
QFont QtFont(const Font& font, int pixelSize);

}  // namespace vantrel::gui::look
