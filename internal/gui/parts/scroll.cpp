#include "internal/gui/parts/scroll.hpp"

#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {
namespace {

// What Qt reports for one notch of a wheel.
constexpr double kNotchAngle = 120;

}  // namespace

Scroll::Scroll(QWidget* content) {
  setFrameShape(QFrame::NoFrame);
  // The wheel and the bars scroll it; a Tab stop on it would show nothing.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  look::Dressed(verticalScrollBar());
  setWidgetResizable(false);
  setWidget(content);
  Place();
}

void Scroll::Place() {
  QWidget* content = widget();
  // Before the scroll has its size there is no width to place the content at.
  if (content == nullptr || !testAttribute(Qt::WA_Resized)) return;
  const qreal width = viewport()->width();
  const qreal height = HeightAt(content, width);
  Put(content, content->pos(), {width, std::max<qreal>(height, 0)});
  // QScrollArea sets its bars' ranges from the content's size on this event.
  QEvent request(QEvent::LayoutRequest);
  QScrollArea::event(&request);
}

void Scroll::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy == 0) return QScrollArea::wheelEvent(event);
  QScrollBar* bar = verticalScrollBar();
  const double moved = -dy / kNotchAngle * notchDistance();
  bar->setValue(static_cast<int>(std::lround(bar->value() + moved)));
  event->accept();
}

bool Scroll::viewportEvent(QEvent* event) {
  // A new view width, or content whose minimum changed.
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) Place();
  return QScrollArea::viewportEvent(event);
}

Scroll* VScroll(QWidget* content) { return new Scroll(content); }

double notchDistance() {
  const look::Ours& theme = look::Installed();
  const QFont font = look::QtFont(theme.FontFor({}), theme.Size("text"));
  return look::WheelLines * QFontMetricsF(font).height();
}

void Reveal(Scroll& scroll, QWidget* object) {
  // A scroll never sized has no view to bring anything into.
  if (!scroll.testAttribute(Qt::WA_Resized) || scroll.height() <= 0) return;
  QWidget* content = scroll.Content();
  if (content == nullptr) return;
  const QSizeF view = scroll.viewport()->size();
  Put(content, content->pos(), view.expandedTo(MinSize(content)));
  const std::optional<QPointF> at = placeIn(content, object);
  if (!at) return;
  const qreal top = at->y();
  const qreal h = MinSize(object).height();
  QScrollBar* bar = scroll.verticalScrollBar();
  const qreal offset = bar->value();
  if (top >= offset && top + h <= offset + view.height()) return;
  scroll.Place();
  bar->setValue(static_cast<int>(std::lround(top)));
}

std::optional<QPointF> placeIn(QWidget* root, QWidget* object) {
  if (root == object) return QPointF(0, 0);
  const auto* box = dynamic_cast<const Box*>(root);
  if (box == nullptr) return std::nullopt;
  for (QWidget* child : box->Children()) {
    if (std::optional<QPointF> inside = placeIn(child, object)) return QPointF(child->pos()) + *inside;
  }
  return std::nullopt;
}

}  // namespace vantrel::gui::parts
