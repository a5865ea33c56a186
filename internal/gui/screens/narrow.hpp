// The frame of the screens that read as one column: the header on top and,
// filling the rest, the content in a reading column that scrolls.
#pragma once

#include <QWidget>

namespace vantrel::gui::screens {

QWidget* Narrow(QWidget* header, QWidget* content);

}  // namespace vantrel::gui::screens
