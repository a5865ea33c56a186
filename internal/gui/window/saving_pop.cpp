/*
 * Keeps a shaded pop-up the size of its canvas, with its content centred. Canvas resizes arrive
 * through an event filter. Tab is steered among the pop-up's own children, and presses and Escape
 * that no child takes come up to the handlers here.
 */
#include "internal/gui/window/saving_pop.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::window {

ModalPop::ModalPop(QWidget* canvas, QWidget* content) : QWidget(canvas), canvas_(canvas), content_(content) {
  content_->setParent(this);
  hide();
  canvas->installEventFilter(this);
  setGeometry(canvas->rect());
}

void ModalPop::Fit() {
  const qreal width = parts::MinSize(content_).width();
  const qreal height = parts::HeightAt(content_, width);
  // With 1000 across and content 400 wide, the left edge is 300. Content larger than the pop-up is
  // held at 0, so its top left corner stays in view.
  parts::Put(content_, {std::max<qreal>(0, (this->width() - width) / 2), std::max<qreal>(0, (this->height() - height) / 2)},
             {width, height});
}

bool ModalPop::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_ && event->type() == QEvent::Resize) {
    setGeometry(canvas_->rect());
    Fit();
  }
  return false;
}

bool ModalPop::focusNextPrevChild(bool next) {
  // Hidden, it lets the focus leave, as the window moves it off a hidden pop-up.
  if (isHidden()) return QWidget::focusNextPrevChild(next);
  std::vector<QWidget*> stops;
  for (QWidget* w : findChildren<QWidget*>()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) stops.push_back(w);
  }
  // True reports Tab as handled, so the focus stays inside even with nowhere to go.
  if (stops.empty()) return true;
  const auto at = std::find(stops.begin(), stops.end(), focusWidget());
  const auto n = static_cast<std::ptrdiff_t>(stops.size());
  // When the focus is on none of the stops, forward starts at -1 and lands on the first, backward
  // starts at 0 and lands on the last. Adding n corrects C++'s negative remainder: going back from
  // 0 of 3 gives (-1 + 3) % 3 = 2.
  const std::ptrdiff_t i = at == stops.end() ? (next ? -1 : 0) : at - stops.begin();
  stops[static_cast<std::size_t>(((i + (next ? 1 : -1)) % n + n) % n)]->setFocus(next ? Qt::TabFocusReason
                                                                                      : Qt::BacktabFocusReason);
  return true;
}

// "shadow" is the toolkit's colour, not a role of the palette.
void ModalPop::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), look::Installed().Colour("shadow", look::Variant::Dark));
}

// The window under the pop-up takes no press while it shows.
void ModalPop::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ModalPop::keyPressEvent(QKeyEvent* event) {
  // An ignored key goes on to the parent widget, so Escape with a modifier is not swallowed.
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !OnEscape)
    return event->ignore();
  event->accept();
  OnEscape();
}

}  // namespace vantrel::gui::window
