#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

class StackLayout final : public Layout {
 public:
  explicit StackLayout(qreal gap) : gap_(gap) {}

  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, true); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal sum = 0;
    int shown = 0;
    for (QWidget* object : objects) {
      if (!Shown(object)) continue;
      sum += HeightAt(object, width);
      ++shown;
    }
    return shown >= 2 ? sum + gap_ * (shown - 1) : sum;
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
