/*
 * Wraps the content from the inside out in an inset, a column, padding and a scroll; the header
 * stays outside the scroll.
 */
#include "internal/gui/screens/narrow.hpp"

#include "internal/gui/parts/border.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"

namespace vantrel::gui::screens {

QWidget* Narrow(QWidget* header, QWidget* content) {
  using namespace parts;
  QWidget* body = Column(720, Inset(0, 32, 0, 32, content));
  return Border(header, VScroll(PadXY(32, 0, body)), nullptr);
}

}  // namespace vantrel::gui::screens
