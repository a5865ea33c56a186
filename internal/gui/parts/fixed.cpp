/*
 * Boxes whose minimum size is set by the caller instead of following from the content alone. One
 * layout replaces the measured width or height, the other only raises it to a floor. Both place
 * their objects with fill(), so the set size affects what the box asks for and not how its room is
 * used.
 */
#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

// A set width or height (0: the children's own), even when a child needs more.
class FixedLayout final : public Layout {
 public:
  FixedLayout(qreal width, qreal height) : width_(width), height_(height) {}

  qreal MinWidth(const Objects& objects) const override {
    // Width(300, ...) around a 500 by 20 child asks for 300 by 20: the width is replaced, and the
    // height of 0 falls back to the child's.
    return width_ > 0 ? width_ : LargestWidth(objects, false);
  }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    return height_ > 0 ? height_ : LargestHeight(objects, false, width);
  }

  void Place(const Objects& objects, QSizeF size) const override { fill(objects, size); }

 private:
  qreal width_, height_;
};

// Each direction is compared on its own: a floor of 1000 by 640 around a 1200 by 500 child gives
// 1200 by 640.
class FloorLayout final : public Layout {
 public:
  FloorLayout(qreal width, qreal height) : floor_(width, height) {}

  qreal MinWidth(const Objects& objects) const override {
    return std::max(floor_.width(), LargestWidth(objects, false));
  }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    return std::max(floor_.height(), LargestHeight(objects, false, width));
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
  // The size is passed on without comparing it with the object's minimum.
  for (QWidget* object : objects) Put(object, {0, 0}, size);
}

}  // namespace vantrel::gui::parts
