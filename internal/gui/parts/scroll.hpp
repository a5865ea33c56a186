// The scroll container of long pages, with the program's own wheel step of
// three text lines, and scrolling an object inside it into view.
#pragma once

#include <QPointF>
#include <QScrollArea>
#include <QWidget>

#include <optional>

namespace vantrel::gui::parts {

class Scroll final : public QScrollArea {
 public:
  // Scrolls vertically only; the content is as wide as the view and as tall
  // as its minimum at that width.
  explicit Scroll(QWidget* content);

  QWidget* Content() const { return widget(); }
  // Places the content again and refreshes the bars.
  void Place();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
};

Scroll* VScroll(QWidget* content);

// How far one wheel notch scrolls: three lines of body text, whatever the
// desktop sets per notch.
double notchDistance();

// Brings `object`'s top to the top of the view unless it is wholly in view
// already; nothing when the scroll was never sized or does not hold it.
void Reveal(Scroll& scroll, QWidget* object);

// Where `object` sits relative to `root`, searching through containers only,
// never into the insides of other widgets.
std::optional<QPointF> placeIn(QWidget* root, QWidget* object);

}  // namespace vantrel::gui::parts
