#include "internal/gui/parts/pressable.hpp"

#include <QAccessible>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {
namespace {

void Retire(QPointer<QWidget>& w) {
  if (!w) return;
  w->hide();
  w->deleteLater();
  w = nullptr;
}

// Drawing only: the pressable itself takes the pointer, so that it keeps
// hover and gets its leave even when the head under the pointer is replaced.
void Adopt(QWidget* drawn, QWidget* owner) {
  drawn->setParent(owner);
  drawn->setAttribute(Qt::WA_TransparentForMouseEvents);
  drawn->show();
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
  TellOpen();
}

void Pressable::TellOpen() {
  // Open is "expanded" for a row with a body and "selected" for a chooser's
  // entry; assistive technology hears of both.
  QAccessible::State changed;
  changed.expanded = true;
  changed.selected = true;
  QAccessibleStateChangeEvent told(this, changed);
  QAccessible::updateAccessibility(&told);
}


void Pressable::Refresh() {
  const qreal width = PlacedSize().width();
  const QSizeF before(MinWidth(), HeightFor(width));
  Drawn drawn = draw_(Current(), open_);
  Retire(face_);
  Retire(head_);
  face_ = drawn.Face;
  head_ = drawn.Head;
  // Drawn from the bottom: face, head, body.
  if (face_) {
    Adopt(face_, this);
    face_->lower();
  }
  if (head_) {
    Adopt(head_, this);
    head_->raise();
  }
  if (body_) {
    body_->raise();
    body_->setVisible(open_);
  }
  Forget();
  // Only a new size concerns the containers around it.
  if (QSizeF(MinWidth(), HeightFor(width)) != before) {
    Changed(this);
    updateGeometry();
  }
  Reflow();
  update();
}

QSize Pressable::minimumSizeHint() const {
  const QSizeF size = MinSize(this);
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

qreal Pressable::MeasureWidth() const {
  const qreal head = head_ ? parts::MinWidth(head_) : 0;
  return BodyShown() ? std::max(head, parts::MinWidth(body_)) : head;
}

qreal Pressable::MeasureHeight(qreal width) const {
  const qreal head = head_ ? HeightAt(head_, width) : 0;
  return BodyShown() ? head + HeightAt(body_, width) : head;
}

bool Pressable::event(QEvent* event) {
  // A head or body whose minimum changed asks again through its parent.
  if (event->type() == QEvent::LayoutRequest) {
    Changed(this);
    Reflow();
    if (minimumSizeHint() != lastMinimum_) {
      lastMinimum_ = minimumSizeHint();
      updateGeometry();
    }
  }
  return Touchable::event(event);
}

void Pressable::resizeEvent(QResizeEvent* event) {
  if (PlacedSize().toSize() != event->size()) ArrangeIn(QSizeF(event->size()));
}

void Pressable::Reflow() {
  // Qt holds back the resize event of a widget not yet shown.
  if (PlacedSize().width() >= 0 || testAttribute(Qt::WA_Resized)) ArrangeAt(size());
}

void Pressable::PlaceIn(QSizeF size) {
  const qreal w = size.width();
  if (face_) Put(face_, {0, 0}, size);
  headHeight_ = 0;
  if (head_) {
    headHeight_ = HeightAt(head_, w);
    Put(head_, {0, 0}, {w, headHeight_});
  }
  if (BodyShown()) Put(body_, {0, headHeight_}, {w, HeightAt(body_, w)});
}

void Pressable::Tapped(std::optional<QPointF> at) {
  Reflow();
  // A tap on the open body belongs to what the body shows.
  if (at && at->y() >= headHeight_) return;
  if (body_) {
    open_ = !open_;
    Refresh();
    TellOpen();
  }
  if (OnTapped) OnTapped();
}

bool Pressable::Handled(QKeyEvent* event) { return Keyed && Keyed(event); }

Pressable* NewPressable(DrawFunc draw, QWidget* body, bool open) {
  return new Pressable(std::move(draw), body, open);
}

}  // namespace vantrel::gui::parts
