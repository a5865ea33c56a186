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

// Six save dialogs, the three forms in turn, each in one state of its view.
// Their buttons do nothing; the copy button of the saved path copies.
QWidget* saveDialogs();

}  // namespace vantrel::gui::catalogue
