#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

// A set width or height (0: the children's own), even when a child needs more.
class FixedLayout final : public Layout {
 public:
  FixedLayout(qreal width, qreal height) : width_(width), height_(height) {}

  QSizeF Minimum(const Objects& objects) const override {
    QSizeF min = Largest(objects, false);
    if (width_ > 0) min.setWidth(width_);
    if (height_ > 0) min.setHeight(height_);
    return min;
  }

  void Place(const Objects& objects, QSizeF size) const override { fill(objects, size); }

 private:
  qreal width_, height_;
};

class FloorLayout final : public Layout {
 public:
  FloorLayout(qreal width, qreal height) : floor_(width, height) {}

  QSizeF Minimum(const Objects& objects) const override {
    return Largest(objects, false).expandedTo(floor_);
  }

  void Place(const Objects& objects, QSizeF size) const override { fill(objects, size); }

 private:
  QSizeF floor_;
};

}  // namespace

Box* Width(float width, QWidget* object) {
  return new Box(std::make_unique<FixedLayout>(width, 0), {object});
}

Box* Height(float height, QWidget* object) {
  return new Box(std::make_unique<FixedLayout>(0, height), {object});
}

Box* AtLeast(float width, float height, QWidget* object) {
  return new Box(std::make_unique<FloorLayout>(width, height), {object});
}

void fill(const Objects& objects, QSizeF size) {
  for (QWidget* object : objects) Put(object, {0, 0}, size);
}

}  // namespace vantrel::gui::parts
