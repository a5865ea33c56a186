#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

// Hidden children do not count for the minimum but are placed all the same,
// so one shown later already has its size.
class LayersLayout : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, true); }
  qreal HeightFor(const Objects& objects, qreal width) const override {
    return LargestHeight(objects, true, width);
  }
  void Place(const Objects& objects, QSizeF size) const override { fill(objects, size); }
};

// Layers in every way; a Row tells it apart to give it its full height.
class TallLayout final : public LayersLayout {};

}  // namespace

Box* Layers(const Objects& objects) { return new Box(std::make_unique<LayersLayout>(), objects); }

Box* Tall(QWidget* object) { return new Box(std::make_unique<TallLayout>(), {object}); }

bool isTall(const QWidget* object) {
  const auto* box = dynamic_cast<const Box*>(object);
  return box != nullptr && dynamic_cast<const TallLayout*>(&box->Arrangement()) != nullptr;
}

}  // namespace vantrel::gui::parts
