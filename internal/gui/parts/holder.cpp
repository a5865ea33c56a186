/*
 * Lets one object fill a box and gives the owner a way to lay it out again after a change; a
 * hidden object is left out of the minimum but is still placed.
 */
#include "internal/gui/parts/holder.hpp"

#include <memory>

#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class WholeLayout final : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, true); }
  qreal HeightFor(const Objects& objects, qreal width) const override {
    return LargestHeight(objects, true, width);
  }
  void Place(const Objects& objects, QSizeF size) const override { fill(objects, size); }
};

}  // namespace

Holder::Holder(QWidget* object) : Box(std::make_unique<WholeLayout>(), {object}) {}

void Holder::Refresh() {
  Arrange();
  updateGeometry();
  update();
}

}  // namespace vantrel::gui::parts
