// Installs the look on the application, once, before the first window.
#pragma once

#include <QApplication>

#include "internal/gui/look/theme.hpp"

namespace vantrel::gui::look {

// Registers the embedded faces and sets the Fusion style, a palette from the
// toolkit roles, Inter at the body size and a style sheet for the stock
// entries and scroll bars, all from the installed theme.
void Apply(QApplication& app);

// The theme Apply installed.
const Ours& Installed();

// The Qt font for a text style at a pixel size.
QFont QtFont(const Font& font, int pixelSize);

}  // namespace vantrel::gui::look
