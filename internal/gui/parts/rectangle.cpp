/*
 * Paints a rounded rectangle whose edge stays inside its bounds. The setters store values and ask
 * for a repaint, and paintEvent hands them to PaintRounded, which keeps no state and so also
 * serves widgets with a painter of their own. Only the minimum size matters to a container, so
 * SetMinimum alone announces a layout change.
 */
#include "internal/gui/parts/rectangle.hpp"

#include "internal/gui/parts/box.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

// A rounded outline of `box`; each radius is capped at half the shorter side
// so that the corners never cross.
QPainterPath Outline(const QRectF& box, const Corners& c) {
  // A 10 × 4 box with radius 5 is capped at 2, which makes its short ends half circles.
  const double most = std::min(box.width(), box.height()) / 2;
  const auto cap = [most](double r) { return std::clamp(r, 0.0, most); };
  const double tl = cap(c.TopLeft), tr = cap(c.TopRight);
  const double br = cap(c.BottomRight), bl = cap(c.BottomLeft);
  QPainterPath p;
  p.moveTo(box.left() + tl, box.top());
  p.lineTo(box.right() - tr, box.top());
  // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
  // clockwise from the top to the right side. Each arc's square is twice the radius wide; with
  // radius 0 it adds nothing and the corner stays sharp.
  p.arcTo(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr, 90, -90);
  p.lineTo(box.right(), box.bottom() - br);
  p.arcTo(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
  p.lineTo(box.left() + bl, box.bottom());
  p.arcTo(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
  p.lineTo(box.left(), box.top() + tl);
  p.arcTo(box.left(), box.top(), 2 * tl, 2 * tl, 180, -90);
  p.closeSubpath();
  return p;
}

// The corners of the area inside a stroke of width `w`.
Corners Inner(const Corners& c, double w) {
  // Taking the width off each radius keeps the edge evenly thick round the corner: radius 8 under
  // a stroke of 2 leaves 6. A radius below the width becomes a square corner.
  const auto in = [w](double r) { return std::max(0.0, r - w); };
  return {in(c.TopLeft), in(c.TopRight), in(c.BottomRight), in(c.BottomLeft)};
}

}  // namespace

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {}

void Rectangle::SetFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void Rectangle::SetStroke(const QColor& stroke, double width) {
  stroke_ = stroke;
  strokeWidth_ = std::max(0.0, width);
  update();
}

void Rectangle::SetRadius(double radius) { SetCorners({radius, radius, radius, radius}); }

void Rectangle::SetCorners(const Corners& corners) {
  corners_ = corners;
  update();
}

void Rectangle::SetMinimum(QSizeF minimum) {
  // An unchanged minimum must not set off another layout of the container.
  if (minimum == minimum_) return;
  minimum_ = minimum;
  Changed(this);
  updateGeometry();
}

QSize Rectangle::minimumSizeHint() const { return minimum_.toSize(); }

void PaintRounded(QPainter& painter, const QRectF& box, const Corners& corners, const QColor& fill,
                  const QColor& stroke, double strokeWidth) {
  // The painter may belong to another widget, so its pen and hints are put back at the end.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QPainterPath whole = Outline(box, corners);
  // Capped at half the shorter side, or the inside would turn inside out: on a 10 × 4 box a width
  // of 3 becomes 2.
  const double w = std::min(std::max(0.0, strokeWidth), std::min(box.width(), box.height()) / 2);
  // Without a visible stroke the fill reaches the bounds, even if a width is set.
  if (w <= 0 || stroke.alpha() == 0) {
    painter.fillPath(whole, fill);
  } else {
    // Fill and stroke share no pixel row, so a translucent fill never shows
    // the stroke through it.
    const QPainterPath inside = Outline(box.adjusted(w, w, -w, -w), Inner(corners, w));
    painter.fillPath(inside, fill);
    painter.fillPath(whole.subtracted(inside), stroke);
  }
  painter.restore();
}

void Rectangle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintRounded(painter, QRectF(rect()), corners_, fill_, stroke_, strokeWidth_);
}

}  // namespace vantrel::gui::parts
