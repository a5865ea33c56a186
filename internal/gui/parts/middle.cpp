/*
 * Keeps one object at its own height in the middle of a taller space, across the full width.
 */
#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

class MiddleLayout final : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, false); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    return LargestHeight(objects, false, width);
  }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      // An object 20 high in a space of 50 starts at 15; one that is too tall is cut to the space
      // and starts at 0.
      const qreal h = std::min(HeightAt(object, size.width()), size.height());
      Put(object, {0, (size.height() - h) / 2}, {size.width(), h});
    }
  }
};

}  // namespace

Box* Middle(QWidget* object) { return new Box(std::make_unique<MiddleLayout>(), {object}); }

}  // namespace vantrel::gui::parts
