#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class OwnLayout final : public Layout {
 public:
  QSizeF Minimum(const Objects& objects) const override { return Largest(objects, false); }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      const QSizeF own = MinSize(object).boundedTo(size);
      Put(object, {0, (size.height() - own.height()) / 2}, own);
    }
  }
};

}  // namespace

Box* Own(QWidget* object) { return new Box(std::make_unique<OwnLayout>(), {object}); }

}  // namespace vantrel::gui::parts
