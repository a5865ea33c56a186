#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class StackLayout final : public Layout {
 public:
  explicit StackLayout(qreal gap) : gap_(gap) {}

  QSizeF Minimum(const Objects& objects) const override {
    QSizeF sum(0, 0);
    int shown = 0;
    for (const QWidget* object : objects) {
      if (!Shown(object)) continue;
      const QSizeF min = MinSize(object);
      sum.setWidth(std::max(sum.width(), min.width()));
      sum.rheight() += min.height();
      ++shown;
    }
    if (shown >= 2) sum.rheight() += gap_ * (shown - 1);
    return sum;
  }

  // The children take the heights they need: a stack given less than its
  // minimum lets its last children run past its bottom.
  void Place(const Objects& objects, QSizeF size) const override {
    qreal y = 0;
    for (QWidget* object : objects) {
      if (!Shown(object)) continue;
      const qreal h = HeightAt(object, size.width());
      Put(object, {0, y}, {size.width(), h});
      y += h + gap_;
    }
  }

 private:
  qreal gap_;
};

}  // namespace

Box* Stack(float gap, const Objects& objects) {
  return new Box(std::make_unique<StackLayout>(gap), objects);
}

}  // namespace vantrel::gui::parts
