#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class RowLayout final : public Layout {
 public:
  RowLayout(qreal gap, int grow, bool top) : gap_(gap), grow_(grow), top_(top) {}

  QSizeF Minimum(const Objects& objects) const override {
    QSizeF sum(0, 0);
    int shown = 0;
    for (const QWidget* object : objects) {
      if (!Shown(object)) continue;
      const QSizeF min = MinSize(object);
      sum.rwidth() += min.width();
      sum.setHeight(std::max(sum.height(), min.height()));
      ++shown;
    }
    if (shown >= 2) sum.rwidth() += gap_ * (shown - 1);
    return sum;
  }

  // `grow` counts hidden children too, so an index stays put when a sibling
  // is hidden. A row narrower than its minimum shares out nothing: the last
  // children run past the right edge.
  void Place(const Objects& objects, QSizeF size) const override {
    const qreal spare = std::max<qreal>(0, size.width() - Minimum(objects).width());
    qreal x = 0;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
      QWidget* object = objects[i];
      if (!Shown(object)) continue;
      const qreal w = MinSize(object).width() + (i == grow_ ? spare : 0);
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
