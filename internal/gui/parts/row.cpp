#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

class RowLayout final : public Layout {
 public:
  RowLayout(qreal gap, int grow, bool top) : gap_(gap), grow_(grow), top_(top) {}

  qreal MinWidth(const Objects& objects) const override {
    qreal sum = 0;
    int shown = 0;
    for (const QWidget* object : objects) {
      if (!Shown(object)) continue;
      sum += parts::MinWidth(object);
      ++shown;
    }
    return shown >= 2 ? sum + gap_ * (shown - 1) : sum;
  }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal most = 0;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
      if (!Shown(objects[i])) continue;
      most = std::max(most, HeightAt(objects[i], WidthOf(objects, i, width)));
    }
    return most;
  }

  // `grow` counts hidden children too, so an index stays put when a sibling
  // is hidden. A row narrower than its minimum shares out nothing: the last
  // children run past the right edge.
  void Place(const Objects& objects, QSizeF size) const override {
    qreal x = 0;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
      QWidget* object = objects[i];
      if (!Shown(object)) continue;
      const qreal w = WidthOf(objects, i, size.width());
      qreal h = HeightAt(object, w);
      qreal y = top_ ? 0 : (size.height() - h) / 2;
      if (isTall(object)) {
        h = size.height();
        y = 0;
      }
      Put(object, {x, y}, {w, h});
      x += w + gap_;
    }
  }

 private:
  // The width child `i` gets in a row `width` wide; none before the row has one.
  qreal WidthOf(const Objects& objects, int i, qreal width) const {
    if (width < 0) return -1;
    const qreal own = parts::MinWidth(objects[i]);
    if (i != grow_) return own;
    return own + std::max<qreal>(0, width - MinWidth(objects));
  }

  qreal gap_;
  int grow_;
  bool top_;
};

}  // namespace

Box* Row(float gap, const Objects& objects) { return RowGrow(gap, -1, objects); }

Box* RowGrow(float gap, int grow, const Objects& objects) {
  return new Box(std::make_unique<RowLayout>(gap, grow, false), objects);
}

Box* RowTop(float gap, int grow, const Objects& objects) {
  return new Box(std::make_unique<RowLayout>(gap, grow, true), objects);
}

}  // namespace vantrel::gui::parts
