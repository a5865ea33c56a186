// The frame of the screens that read as one column: the header on top and,
// filling the rest, the content in a reading column that scrolls.
#pragma once

#include <QWidget>

#include <string>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/screens/head.hpp"

namespace vantrel::gui::screens {

// `content` under a new header of the diagnose place, whose links and tabs
// go to `into`.
QWidget* Narrow(const look::Resource& icon, const std::string& version, Headed& into, QWidget* content);

}  // namespace vantrel::gui::screens
