#include "internal/gui/parts/box.hpp"

#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vantrel::gui::parts {
namespace {

// Widths remembered per container: enough for the width it is placed at and
// the few a row or column asks about on the way.
constexpr std::size_t kRemembered = 4;

QSize Ceil(QSizeF size) {
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// The width the object was last placed at; -1 before it was placed. A size
// Qt gave a container without placing it (a scroll area adjusting it) is not
// one to measure at.
qreal CurrentWidth(const QWidget* object) {
  if (const auto* m = dynamic_cast<const Measured*>(object)) return m->PlacedSize().width();
  return object->testAttribute(Qt::WA_Resized) ? object->width() : -1;
}

}  // namespace

qreal Measured::MinWidth() const {
  if (!minWidth_) minWidth_ = MeasureWidth();
  return *minWidth_;
}

qreal Measured::HeightFor(qreal width) const {
  for (const auto& [w, h] : heights_) {
    if (w == width) return h;
  }
  const qreal h = MeasureHeight(width);
  if (heights_.size() >= kRemembered) heights_.erase(heights_.begin());
  heights_.emplace_back(width, h);
  return h;
}

void Measured::ArrangeIn(QSizeF size) {
  if (!dirty_ && size == placed_) return;
  placed_ = size;
  dirty_ = false;
  placing_ = true;
  PlaceIn(size);
  placing_ = false;
}

void Measured::ArrangeAt(QSize held) {
  ArrangeIn(placed_.width() >= 0 && placed_.toSize() == held ? placed_ : QSizeF(held));
}

void Measured::Forget() {
  minWidth_.reset();
  heights_.clear();
  dirty_ = true;
}

Box::Box(std::unique_ptr<parts::Layout> layout, const Objects& objects)
    : layout_(std::move(layout)) {
  for (QWidget* object : objects) {
    if (object == nullptr) continue;
    object->setParent(this);
    object->installEventFilter(this);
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
  object->installEventFilter(this);
  objects_.emplace_back(object);
  // A child added to a shown container stays hidden until shown.
  if (!hiddenOnPurpose) object->show();
  Changed(this);
  updateGeometry();
  Arrange();
}

void Box::DeleteChildren() {
  for (QWidget* old : Children()) delete old;
}

QSizeF Box::Minimum() const { return MinSize(this); }

void Box::Arrange() {
  // A box never given a size has nothing to place its children in yet.
  if (PlacedSize().width() < 0 && !testAttribute(Qt::WA_Resized)) return;
  ArrangeAt(size());
}

qreal Box::MeasureWidth() const { return layout_->MinWidth(Children()); }

qreal Box::MeasureHeight(qreal width) const { return layout_->HeightFor(Children(), width); }

void Box::PlaceIn(QSizeF size) { layout_->Place(Children(), size); }

QSize Box::minimumSizeHint() const { return Ceil(Minimum()); }

QSize Box::sizeHint() const { return minimumSizeHint(); }

bool Box::event(QEvent* event) {
  if (event->type() == QEvent::ChildRemoved) {
    QObject* gone = static_cast<QChildEvent*>(event)->child();
    std::erase_if(objects_, [gone](const QPointer<QWidget>& o) { return o.isNull() || o == gone; });
  }
  // A child whose minimum changed, or that left.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved) {
    Changed(this);
    Arrange();
    const QSize minimum = minimumSizeHint();
    if (minimum != lastMinimum_) {
      lastMinimum_ = minimum;
      updateGeometry();
    }
  }
  return QWidget::event(event);
}

bool Box::eventFilter(QObject* watched, QEvent* event) {
  // A child shown or hidden by anyone but this box's own placing.
  const QEvent::Type type = event->type();
  if ((type == QEvent::ShowToParent || type == QEvent::HideToParent) && !Placing()) Changed(this);
  // A stock control restyled after it was measured (a sheet set on it or
  // above it); a container hears of its own children itself.
  if (type == QEvent::StyleChange && dynamic_cast<Measured*>(watched) == nullptr) Changed(this);
  return QWidget::eventFilter(watched, event);
}

void Box::resizeEvent(QResizeEvent* event) {
  // Put has placed the children already when it set this size.
  if (PlacedSize().toSize() != event->size()) ArrangeIn(QSizeF(event->size()));
  QWidget::resizeEvent(event);
}

bool Shown(const QWidget* object) { return !object->isHidden(); }

qreal MinWidth(const QWidget* object) {
  if (const auto* m = dynamic_cast<const Measured*>(object)) return m->MinWidth();
  return std::max(0, object->minimumSizeHint().width());
}

QSizeF MinSize(const QWidget* object) {
  if (const auto* m = dynamic_cast<const Measured*>(object)) {
    return {m->MinWidth(), m->HeightFor(CurrentWidth(object))};
  }
  const QSize hint = object->minimumSizeHint();
  return {static_cast<qreal>(std::max(0, hint.width())), static_cast<qreal>(std::max(0, hint.height()))};
}

void Put(QWidget* object, QPointF at, QSizeF size) {
  const QSizeF sized(std::max<qreal>(0, size.width()), std::max<qreal>(0, size.height()));
  // The children first, so that the resize event finds them placed.
  if (auto* m = dynamic_cast<Measured*>(object)) m->ArrangeIn(sized);
  object->setGeometry(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())),
                      static_cast<int>(std::lround(sized.width())),
                      static_cast<int>(std::lround(sized.height())));
}

qreal HeightAt(QWidget* object, qreal width) {
  if (const auto* m = dynamic_cast<const Measured*>(object)) return m->HeightFor(width);
  const qreal least = MinSize(object).height();
  if (width < 0 || !object->hasHeightForWidth()) return least;
  return std::max<qreal>(least, object->heightForWidth(static_cast<int>(std::lround(width))));
}

QSizeF Largest(const Objects& objects, bool shownOnly) {
  QSizeF most(0, 0);
  for (const QWidget* object : objects) {
    if (!shownOnly || Shown(object)) most = most.expandedTo(MinSize(object));
  }
  return most;
}

qreal LargestWidth(const Objects& objects, bool shownOnly) {
  qreal most = 0;
  for (const QWidget* object : objects) {
    if (!shownOnly || Shown(object)) most = std::max(most, MinWidth(object));
  }
  return most;
}

qreal LargestHeight(const Objects& objects, bool shownOnly, qreal width) {
  qreal most = 0;
  for (QWidget* object : objects) {
    if (!shownOnly || Shown(object)) most = std::max(most, HeightAt(object, width));
  }
  return most;
}

void Changed(QWidget* object) {
  for (QWidget* w = object; w != nullptr; w = w->parentWidget()) {
    if (auto* m = dynamic_cast<Measured*>(w)) m->Forget();
  }
}

}  // namespace vantrel::gui::parts
