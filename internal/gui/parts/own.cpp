/*
 * Gives one object no more than its minimum width, at the left edge and centred in the height.
 */
#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

class OwnLayout final : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, false); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal most = 0;
    for (QWidget* object : objects) most = std::max(most, HeightAt(object, WidthOf(object, width)));
    return most;
  }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      const qreal w = WidthOf(object, size.width());
      const qreal h = std::min(HeightAt(object, w), size.height());
      Put(object, {0, (size.height() - h) / 2}, {w, h});
    }
  }

 private:
  // A minimum of 120 stays 120 in a space of 300 and shrinks to 80 in a space of 80. A negative
  // width is passed on as -1, outside the minimum. The `parts::` is needed because the member
  // MinWidth hides the free function.
  static qreal WidthOf(const QWidget* object, qreal width) {
    return width < 0 ? -1 : std::min(parts::MinWidth(object), width);
  }
};

}  // namespace

Box* Own(QWidget* object) { return new Box(std::make_unique<OwnLayout>(), {object}); }

}  // namespace vantrel::gui::parts
