/*
 * Lays out and paints a column of wrapped paragraphs with hairline dividers, and describes the
 * column to screen readers. HeightsAt measures the paragraphs at a width; Bounds, MeasureHeight
 * and paintEvent all add up those heights and Pitch, so hit testing, size and painting agree on
 * where a paragraph lies. On the accessibility side, Describe gives Qt a ListFace for a RuledList,
 * and that makes ParagraphFace objects by index, which read words and bounds back from the list.
 * The constructor fills the paragraphs before either path runs.
 */
#include "internal/gui/parts/ruled_list.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/faces.hpp"

namespace vantrel::gui::parts {
namespace {

// One paragraph of a list, read as a text of its own.
class ParagraphFace final : public QAccessibleInterface {
 public:
  ParagraphFace(RuledList* list, std::size_t index) : list_(list), index_(index) {}

  // Qt can hold a face longer than the list lives; the QPointer then turns null and the face
  // answers as invalid instead of reading a dead widget.
  bool isValid() const override { return list_ != nullptr && index_ < list_->Count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return QString::fromStdString(list_->Words(index_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // Aligning rounds outward to whole pixels, so a top of 10.5 with a height of 20 becomes 10 to
    // 31, which is 21 high. Bounds are in the list's own coordinates, so the corner is then mapped
    // to the screen.
    const QRect bounds = list_->Bounds(index_).toAlignedRect();
    return {list_->mapToGlobal(bounds.topLeft()), bounds.size()};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invalid = !isValid();
    s.readOnly = true;
    return s;
  }

 private:
  QPointer<RuledList> list_;
  std::size_t index_;
};

// The list: its paragraphs are its children, made when first asked for.
class ListFace final : public QAccessibleWidget {
 public:
  explicit ListFace(RuledList* list) : QAccessibleWidget(list, QAccessible::List), list_(list) {}
  // Qt's accessibility registry owns the registered faces, so they are deleted through their ids.
  // An id of 0 marks a paragraph nobody asked for.
  ~ListFace() override {
    for (QAccessible::Id id : made_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return static_cast<int>(list_->Count()); }
  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    // Slots start at 0, and a face is registered on the first request only. Later requests look up
    // the same id, so a reader gets the same object for the same paragraph.
    made_.resize(list_->Count(), 0);
    if (made_[i] == 0) made_[i] = QAccessible::registerAccessibleInterface(new ParagraphFace(list_, i));
    return QAccessible::accessibleInterface(made_[i]);
  }
  // Only faces already made can match, so nothing is created here; a foreign interface gives -1.
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (std::size_t i = 0; i < made_.size(); ++i) {
      if (made_[i] != 0 && QAccessible::accessibleInterface(made_[i]) == c) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = list_->mapFromGlobal(QPoint(x, y));
    for (std::size_t i = 0; i < list_->Count(); ++i) {
      // A point on a divider or in the gap around it lies in no paragraph's bounds and finds no
      // child.
      if (list_->Bounds(i).contains(at)) return child(static_cast<int>(i));
    }
    return nullptr;
  }

 private:
  RuledList* list_;
  mutable std::vector<QAccessible::Id> made_;
};

// Returning null lets Qt go on to the other installed factories. The class name is ignored because
// the cast alone decides.
QAccessibleInterface* Describe(const QString&, QObject* object) {
  if (auto* list = dynamic_cast<RuledList*>(object)) return new ListFace(list);
  return nullptr;
}

}  // namespace

RuledList::RuledList(Style style, const std::vector<std::string>& paragraphs, qreal gap) : gap_(gap) {
  // The window's own factory knows the faces it was built with; this one
  // answers for lists alone, and only once however many lists there are.
  static const bool described = (QAccessible::installFactory(Describe), true);
  (void)described;
  paragraphs_.reserve(paragraphs.size());
  for (const std::string& p : paragraphs) paragraphs_.push_back({segmentOf(style, p, Wrapping::Words)});
}

// The constructor stores one segment per paragraph, so segment 0 holds all its words.
std::string RuledList::Words(std::size_t i) const { return i < Count() ? paragraphs_[i][0].Text : ""; }

// From one paragraph's top to the next one's, less the first one's height.
qreal RuledList::Pitch() const { return 2 * gap_ + look::Hairline; }

// Each paragraph measured as a face would be once its padding is taken off.
const std::vector<qreal>& RuledList::HeightsAt(qreal width) const {
  // The result refers to the one cache: a call with another width rewrites the heights under a
  // caller still holding the reference.
  if (heightsWidth_ == width) return heights_;
  const qreal p = room(this);
  heights_.clear();
  heights_.reserve(paragraphs_.size());
  for (const auto& segments : paragraphs_) {
    // A negative width stands for no limit, so the paragraph is measured without wrapping.
    const qreal h = width < 0 ? unwrappedHeight(segments)
                              : layOut(segments, Wrapping::Words, false, std::max<qreal>(0, width)).Size.height();
    // Rounds up with the padding included, then takes the padding off: with h 40.3 and p 4 this is
    // ceil(48.3) - 8 = 41.
    heights_.push_back(std::ceil(h + 2 * p) - 2 * p);
  }
  heightsWidth_ = width;
  return heights_;
}

QRectF RuledList::Bounds(std::size_t i) const {
  const std::vector<qreal>& heights = HeightsAt(width());
  if (i >= heights.size()) return {};
  qreal y = 0;
  // With a pitch of 13 and heights of 20 and 40 before it, the third paragraph starts at 20 + 13 +
  // 40 + 13 = 86.
  for (std::size_t k = 0; k < i; ++k) y += heights[k] + Pitch();
  return {0, y, static_cast<qreal>(width()), heights[i]};
}

qreal RuledList::MeasureWidth() const {
  const qreal p = room(this);
  qreal w = 0;
  for (const auto& segments : paragraphs_) w = std::max(w, leastWidth(segments, Wrapping::Words, false));
  // The widest of the paragraphs' least widths decides, rounded with the padding the way HeightsAt
  // rounds heights.
  return paragraphs_.empty() ? 0 : std::max<qreal>(0, std::ceil(w + 2 * p) - 2 * p);
}

qreal RuledList::MeasureHeight(qreal width) const {
  const std::vector<qreal>& heights = HeightsAt(width);
  // Must come before the subtraction below: size() is unsigned, and 0 - 1 would wrap to a huge
  // count of pitches.
  if (heights.empty()) return 0;
  qreal h = Pitch() * static_cast<qreal>(heights.size() - 1);
  for (qreal each : heights) h += each;
  return h;
}

// Lays out only the paragraphs the paint reaches: a long list is mostly
// scrolled out of sight.
void RuledList::paintEvent(QPaintEvent* event) {
  const std::vector<qreal>& heights = HeightsAt(width());
  const QRect dirty = event->rect();
  const QColor divider = look::Colour("divider");
  QPainter painter(this);
  qreal y = 0;
  // QRect::bottom() is the last row inside the rectangle, so the edge to stop at is one further
  // down.
  for (std::size_t i = 0; i < heights.size() && y < dirty.bottom() + 1; ++i) {
    if (i > 0) {
      // Here y is still the bottom of the paragraph above, whose clip would cut the divider away,
      // so clipping goes off first.
      painter.setClipping(false);
      painter.fillRect(QRectF(0, y + gap_, width(), look::Hairline), divider);
      y += Pitch();
    }
    // A paragraph above the dirty area is not laid out, but its height is still added to y below,
    // or those after it would move up.
    if (y + heights[i] >= dirty.top()) {
      // A descender past the paragraph's last line is cut off, as a face's is.
      painter.setClipRect(QRectF(0, y, width(), heights[i]));
      layOut(paragraphs_[i], Wrapping::Words, false, std::max(0, width())).Draw(painter, {0, y});
    }
    y += heights[i];
  }
}

}  // namespace vantrel::gui::parts
