// The parts page's last cards: the pieces that change while a screen
// stands, and the save dialog in each of its states.
#pragma once

#include <QWidget>

#include <string_view>

namespace vantrel::gui::catalogue {

// `source`: the address of the header's first link, which the notice of a
// link that did not open shows; empty in a build without links, which
// never shows that notice.
QWidget* screenStates(std::string_view source);

}  // namespace vantrel::gui::catalogue
