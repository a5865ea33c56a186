#include "internal/gui/parts/pressable.hpp"

#include <QAccessible>
#include <QEvent>

#include <algorithm>
#include <cmath>

#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {
namespace {

// Places `w` at `y` at the height it needs for `width`: a wrapping text
// knows its height only once it has its width.
qreal Fit(QWidget* w, qreal y, qreal width) {
  const qreal h = HeightAt(w, width);
  Put(w, {0, y}, {width, h});
  return h;
}

void Retire(QPointer<QWidget>& w) {
  if (!w) return;
  w->hide();
  w->deleteLater();
  w = nullptr;
}

}  // namespace

Pressable::Pressable(DrawFunc draw, QWidget* body, bool open)
    : Touchable(nullptr), draw_(std::move(draw)), body_(body), open_(open) {
  if (body_) body_->setParent(this);
  Refresh();
}

Pressable* Pressable::Pin(State s) {
  PinState(s);
  return this;
}

void Pressable::SetOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  Refresh();
  toldOpen();
}

void Pressable::toldOpen() {
  // Open is "expanded" for a row with a body and "selected" for a chooser's
  // entry; assistive technology hears of both.
  QAccessible::State changed;
  changed.expanded = true;
  changed.selected = true;
  QAccessibleStateChangeEvent told(this, changed);
  QAccessible::updateAccessibility(&told);
}

void Pressable::Refresh() {
  Drawn drawn = draw_(Current(), open_);
  Retire(face_);
  Retire(head_);
  face_ = drawn.Face;
  head_ = drawn.Head;
  // Drawn from the bottom: face, head, body.
  if (face_) {
    face_->setParent(this);
    face_->lower();
    face_->show();
  }
  if (head_) {
    head_->setParent(this);
    head_->raise();
    head_->show();
  }
  if (body_) {
    body_->raise();
    body_->setVisible(open_);
  }
  Place();
  updateGeometry();
  update();
}

QSize Pressable::minimumSizeHint() const {
  QSizeF size = head_ ? MinSize(head_) : QSizeF(0, 0);
  if (BodyShown()) {
    const QSizeF body = MinSize(body_);
    size = {std::max(size.width(), body.width()), size.height() + body.height()};
  }
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

bool Pressable::event(QEvent* event) {
  // A head or body whose minimum changed asks again through its parent.
  if (event->type() == QEvent::LayoutRequest) {
    Place();
    if (minimumSizeHint() != lastMinimum_) {
      lastMinimum_ = minimumSizeHint();
      updateGeometry();
    }
  }
  return Touchable::event(event);
}

void Pressable::resizeEvent(QResizeEvent*) { Place(); }

void Pressable::Place() {
  const qreal w = width();
  if (face_) Put(face_, {0, 0}, QSizeF(size()));
  headHeight_ = head_ ? Fit(head_, 0, w) : 0;
  if (BodyShown()) Fit(body_, headHeight_, w);
}

void Pressable::Tapped(std::optional<QPointF> at) {
  // A tap on the open body belongs to what the body shows.
  if (at && at->y() >= headHeight_) return;
  if (body_) {
    open_ = !open_;
    Refresh();
    toldOpen();
  }
  if (OnTapped) OnTapped();
}

bool Pressable::Handled(QKeyEvent* event) { return Keyed && Keyed(event); }

Pressable* NewPressable(DrawFunc draw, QWidget* body, bool open) {
  return new Pressable(std::move(draw), body, open);
}

}  // namespace vantrel::gui::parts
