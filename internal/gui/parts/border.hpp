// The border arrangement: a top and a bottom at their own heights and the
// centre filling what is left between them.
#pragma once

#include <QWidget>

#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {

// Any of the three may be null.
Box* Border(QWidget* top, QWidget* centre, QWidget* bottom);

}  // namespace vantrel::gui::parts
