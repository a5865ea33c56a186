/*
 * Puts padding around an object: the padding is added to the minimum of the shown children and
 * taken off the size they are placed in. The shorter forms only repeat values for the four sides.
 */
#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

class InsetLayout final : public Layout {
 public:
  InsetLayout(qreal left, qreal top, qreal right, qreal bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}

  qreal MinWidth(const Objects& objects) const override {
    return LargestWidth(objects, true) + left_ + right_;
  }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    // A negative width is passed on as -1, while a real width smaller than the padding becomes 0,
    // so the two cannot be confused. With 8 on each side, 100 leaves 84 and 10 leaves 0, not -6.
    const qreal inside = width < 0 ? -1 : std::max<qreal>(0, width - left_ - right_);
    return LargestHeight(objects, true, inside) + top_ + bottom_;
  }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      Put(object, {left_, top_},
          {size.width() - left_ - right_, size.height() - top_ - bottom_});
    }
  }

 private:
  qreal left_, top_, right_, bottom_;
};

}  // namespace

Box* Inset(float left, float top, float right, float bottom, QWidget* object) {
  return new Box(std::make_unique<InsetLayout>(left, top, right, bottom), {object});
}

Box* Pad(float all, QWidget* object) { return Inset(all, all, all, all, object); }

Box* PadXY(float x, float y, QWidget* object) { return Inset(x, y, x, y, object); }

}  // namespace vantrel::gui::parts
