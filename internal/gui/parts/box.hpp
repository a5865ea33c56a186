// The container every screen is built from: a widget holding one layout and
// its children in order. Layouts are ours rather than QLayout, so that a
// child gets exactly the size the rules give it: no size policies, hints or
// deferred activation. Sizes are float and rounded only when set on a widget.
#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel::gui::parts {

// The children of a container, in order.
using Objects = std::vector<QWidget*>;

// The operations a container asks of its layout. A width below 0 means "not
// given yet": wrapping text then counts one line per paragraph.
class Layout {
 public:
  virtual ~Layout() = default;
  virtual qreal MinWidth(const Objects& objects) const = 0;
  // The least height the objects need when placed at `width`.
  virtual qreal HeightFor(const Objects& objects, qreal width) const = 0;
  // Moves and resizes the objects (with Put) inside `size`.
  virtual void Place(const Objects& objects, QSizeF size) const = 0;
};

// A widget that places its own children (a Box, a pressable): Put places
// them at once, shown or not, since Qt holds back the resize events of a
// widget not yet shown. Its minimum is remembered per width until Forget.
class Measured {
 public:
  virtual ~Measured() = default;

  qreal MinWidth() const;
  qreal HeightFor(qreal width) const;
  // Places the children in `size` unless they already are and nothing
  // inside changed since.
  void ArrangeIn(QSizeF size);
  // The size last placed at, -1 x -1 before the first placing.
  QSizeF PlacedSize() const { return placed_; }
  // Places the children at `held`, the size Qt holds for the widget, which
  // is the size last placed at unless someone resized it past Put.
  void ArrangeAt(QSize held);
  // Content changed: what is remembered no longer holds.
  void Forget();

 protected:
  virtual qreal MeasureWidth() const = 0;
  virtual qreal MeasureHeight(qreal width) const = 0;
  virtual void PlaceIn(QSizeF size) = 0;
  bool Placing() const { return placing_; }

 private:
  mutable std::optional<qreal> minWidth_;
  // A few widths at most: the one placed at and the ones asked about.
  mutable std::vector<std::pair<qreal, qreal>> heights_;
  QSizeF placed_{-1, -1};
  bool dirty_ = true;
  bool placing_ = false;
};

class Box : public QWidget, public Measured {
 public:
  // Takes the objects as children, in the given order; a null one is skipped.
  Box(std::unique_ptr<parts::Layout> layout, const Objects& objects);

  const parts::Layout& Arrangement() const { return *layout_; }
  // The children still alive, in order.
  Objects Children() const;
  // Adds a child at the end; shown unless it was hidden on purpose.
  void Add(QWidget* object);
  // Deletes every child, for a box whose content is replaced whole.
  void DeleteChildren();

  // The minimum at the width the box was last placed at.
  QSizeF Minimum() const;
  // Places the children again at the box's size.
  void Arrange();

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  qreal MeasureWidth() const override;
  qreal MeasureHeight(qreal width) const override;
  void PlaceIn(QSizeF size) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<parts::Layout> layout_;
  std::vector<QPointer<QWidget>> objects_;
  QSize lastMinimum_{-1, -1};
};

// Whether the object takes part in its container: not hidden. In a window not
// yet shown every widget reports itself invisible, so isVisible() would not do.
bool Shown(const QWidget* object);
// The object's minimum size at this moment: a container's at the width it was
// placed at, else what the widget answers (a stock control its own), never
// below 0.
QSizeF MinSize(const QWidget* object);
qreal MinWidth(const QWidget* object);
// Moves and resizes the object and, for a container, places its children
// before returning, since the next rule may read their new minimum at once.
void Put(QWidget* object, QPointF at, QSizeF size);
// The least height the object needs at `width` (below 0: none given yet),
// asked without placing anything: containers and text answer for any width,
// another widget through Qt's height for width when it has one.
qreal HeightAt(QWidget* object, qreal width);
// The component-wise largest min size of the objects (of the shown ones only
// when `shownOnly`); 0 x 0 for none.
QSizeF Largest(const Objects& objects, bool shownOnly);
// The largest min width, and the largest height at `width`, of the objects.
qreal LargestWidth(const Objects& objects, bool shownOnly);
qreal LargestHeight(const Objects& objects, bool shownOnly, qreal width);
// What `object` shows changed its size: every container it lies in forgets
// what it remembered.
void Changed(QWidget* object);

}  // namespace vantrel::gui::parts
