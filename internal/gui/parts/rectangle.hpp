// A canvas rectangle: a fill, an optional stroke and rounded corners, painted
// antialiased. The stroke lies inside the bounds, so a 1-wide edge is exactly
// the outer row of pixels and a neighbour is never overdrawn.
#pragma once

#include <QColor>
#include <QPainter>
#include <QSizeF>
#include <QWidget>

namespace vantrel::gui::parts {

// Corner radii, clockwise from the top left.
struct Corners {
  double TopLeft = 0;
  double TopRight = 0;
  double BottomRight = 0;
  double BottomLeft = 0;
};

// Paints what a Rectangle of bounds `box` shows, for widgets that draw
// several rounded shapes themselves.
void PaintRounded(QPainter& painter, const QRectF& box, const Corners& corners, const QColor& fill,
                  const QColor& stroke, double strokeWidth);

class Rectangle : public QWidget {
 public:
  explicit Rectangle(QWidget* parent = nullptr);

  void SetFill(const QColor& fill);
  // A transparent stroke or a width of 0 draws no edge.
  void SetStroke(const QColor& stroke, double width);
  void SetRadius(double radius);
  void SetCorners(const Corners& corners);
  // What the rectangle asks of its container; 0 x 0 unless set.
  void SetMinimum(QSizeF minimum);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_ = Qt::transparent;
  QColor stroke_ = Qt::transparent;
  double strokeWidth_ = 0;
  Corners corners_;
  QSizeF minimum_{0, 0};
};

}  // namespace vantrel::gui::parts
