#include "internal/gui/parts/box.hpp"

#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vantrel::gui::parts {
namespace {

QSize Ceil(QSizeF size) {
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

}  // namespace

Box::Box(std::unique_ptr<parts::Layout> layout, const Objects& objects)
    : layout_(std::move(layout)) {
  for (QWidget* object : objects) {
    if (object == nullptr) continue;
    object->setParent(this);
    objects_.emplace_back(object);
  }
}

Objects Box::Children() const {
  Objects out;
  out.reserve(objects_.size());
  for (const QPointer<QWidget>& object : objects_) {
    if (object) out.push_back(object.data());
  }
  return out;
}

void Box::Add(QWidget* object) {
  if (object == nullptr) return;
  const bool hiddenOnPurpose =
      object->testAttribute(Qt::WA_WState_ExplicitShowHide) && object->isHidden();
  object->setParent(this);
  objects_.emplace_back(object);
  // A child added to a shown container stays hidden until shown.
  if (!hiddenOnPurpose) object->show();
  updateGeometry();
  Arrange();
}

QSizeF Box::Minimum() const { return layout_->Minimum(Children()); }

void Box::Arrange() {
  ArrangeIn(placed_.width() >= 0 && placed_.toSize() == size() ? placed_ : QSizeF(size()));
}

void Box::ArrangeIn(QSizeF size) {
  placed_ = size;
  layout_->Place(Children(), size);
}

QSize Box::minimumSizeHint() const { return Ceil(Minimum()); }

QSize Box::sizeHint() const { return minimumSizeHint(); }

bool Box::event(QEvent* event) {
  if (event->type() == QEvent::ChildRemoved) {
    QObject* gone = static_cast<QChildEvent*>(event)->child();
    std::erase_if(objects_, [gone](const QPointer<QWidget>& o) { return o.isNull() || o == gone; });
  }
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved) {
    Arrange();
    const QSize minimum = minimumSizeHint();
    if (minimum != lastMinimum_) {
      lastMinimum_ = minimum;
      updateGeometry();
    }
  }
  return QWidget::event(event);
}

void Box::resizeEvent(QResizeEvent* event) {
  // Put has placed the children already when it set this size.
  if (placed_.width() < 0 || placed_.toSize() != event->size()) ArrangeIn(QSizeF(event->size()));
  QWidget::resizeEvent(event);
}

bool Shown(const QWidget* object) { return !object->isHidden(); }

QSizeF MinSize(const QWidget* object) {
  if (const auto* box = dynamic_cast<const Box*>(object)) return box->Minimum();
  const QSize hint = object->minimumSizeHint();
  return {static_cast<qreal>(std::max(0, hint.width())), static_cast<qreal>(std::max(0, hint.height()))};
}

void Put(QWidget* object, QPointF at, QSizeF size) {
  const QSizeF sized(std::max<qreal>(0, size.width()), std::max<qreal>(0, size.height()));
  object->setGeometry(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())),
                      static_cast<int>(std::lround(sized.width())),
                      static_cast<int>(std::lround(sized.height())));
  if (auto* box = dynamic_cast<Box*>(object)) box->ArrangeIn(sized);
}

qreal HeightAt(QWidget* object, qreal width) {
  Put(object, object->pos(), {width, MinSize(object).height()});
  return MinSize(object).height();
}

QSizeF Largest(const Objects& objects, bool shownOnly) {
  QSizeF most(0, 0);
  for (const QWidget* object : objects) {
    if (!shownOnly || Shown(object)) most = most.expandedTo(MinSize(object));
  }
  return most;
}

}  // namespace vantrel::gui::parts
