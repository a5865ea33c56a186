// The container every screen is built from: a widget holding one layout and
// its children in order. Layouts are ours rather than QLayout, so that a
// child gets exactly the size the rules give it: no size policies, hints or
// deferred activation. Sizes are float and rounded only when set on a widget.
#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <vector>

namespace vantrel::gui::parts {

// The children of a container, in order.
using Objects = std::vector<QWidget*>;

// The two operations a container asks of its layout.
class Layout {
 public:
  virtual ~Layout() = default;
  virtual QSizeF Minimum(const Objects& objects) const = 0;
  // Moves and resizes the objects (with Put) inside `size`.
  virtual void Place(const Objects& objects, QSizeF size) const = 0;
};

class Box : public QWidget {
 public:
  // Takes the objects as children, in the given order; a null one is skipped.
  Box(std::unique_ptr<parts::Layout> layout, const Objects& objects);

  const parts::Layout& Arrangement() const { return *layout_; }
  // The children still alive, in order.
  Objects Children() const;
  // Adds a child at the end; shown unless it was hidden on purpose.
  void Add(QWidget* object);

  QSizeF Minimum() const;
  // Places the children again at the box's size.
  void Arrange();

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend void Put(QWidget* object, QPointF at, QSizeF size);
  void ArrangeIn(QSizeF size);

  std::unique_ptr<parts::Layout> layout_;
  std::vector<QPointer<QWidget>> objects_;
  QSizeF placed_{-1, -1};
  QSize lastMinimum_{-1, -1};
};

// Whether the object takes part in its container: not hidden. In a window not
// yet shown every widget reports itself invisible, so isVisible() would not do.
bool Shown(const QWidget* object);
// The object's minimum size at this moment: a Box's own float minimum, else
// what the widget answers (a stock control its own), never below 0.
QSizeF MinSize(const QWidget* object);
// Moves and resizes the object and, for a Box, places its children before
// returning, since the next rule may read their new minimum at once.
void Put(QWidget* object, QPointF at, QSizeF size);
// Resizes the object to (width, its min height), then reads its min height
// again: text that wraps knows its width only now.
qreal HeightAt(QWidget* object, qreal width);
// The component-wise largest min size of the objects (of the shown ones only
// when `shownOnly`); 0 x 0 for none.
QSizeF Largest(const Objects& objects, bool shownOnly);

}  // namespace vantrel::gui::parts
