#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class MiddleLayout final : public Layout {
 public:
  QSizeF Minimum(const Objects& objects) const override { return Largest(objects, false); }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      const qreal h = std::min(MinSize(object).height(), size.height());
      Put(object, {0, (size.height() - h) / 2}, {size.width(), h});
    }
  }
};

}  // namespace

Box* Middle(QWidget* object) { return new Box(std::make_unique<MiddleLayout>(), {object}); }

}  // namespace vantrel::gui::parts
