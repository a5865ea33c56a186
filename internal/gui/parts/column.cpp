/*
 * Provides containers that cap how wide their object gets. One layout centres the object and gives
 * it either its own height or the full height; the other keeps it at the left edge and always at
 * full height. Both measure and place with the same narrowed width, so the height asked for
 * matches the height the object needs once placed.
 */
#include "internal/gui/parts/layouts.hpp"

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

// At most `limit` of `width`, never below the object's own minimum width.
qreal Narrowed(qreal limit, const QWidget* object, qreal width) {
  // A negative width is passed on as -1; without this the maximum below would turn it into the
  // object's minimum width.
  if (width < 0) return -1;
  return std::max(std::min(limit, width), MinWidth(object));
}

class ColumnLayout final : public Layout {
 public:
  ColumnLayout(qreal limit, bool fill) : limit_(limit), fill_(fill) {}

  // The limit narrows the column; it never widens the minimum.
  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, false); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal most = 0;
    for (QWidget* object : objects) most = std::max(most, HeightAt(object, Narrowed(limit_, object, width)));
    return most;
  }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) {
      // With a limit of 600 in a width of 800 the object gets 600 and starts at x = 100. If its
      // minimum is wider than the space, the offset goes negative and it sticks out equally on
      // both sides.
      const qreal w = Narrowed(limit_, object, size.width());
      const qreal h = HeightAt(object, w);
      Put(object, {(size.width() - w) / 2, 0}, {w, fill_ ? size.height() : h});
    }
  }

 private:
  qreal limit_;
  bool fill_;
};

class LimitLayout final : public Layout {
 public:
  explicit LimitLayout(qreal width) : width_(width) {}

  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, false); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal most = 0;
    for (QWidget* object : objects) most = std::max(most, HeightAt(object, Narrowed(width_, object, width)));
    return most;
  }

  void Place(const Objects& objects, QSizeF size) const override {
    for (QWidget* object : objects) Put(object, {0, 0}, {Narrowed(width_, object, size.width()), size.height()});
  }

 private:
  qreal width_;
};

}  // namespace

Box* Column(float limit, QWidget* object) {
  return new Box(std::make_unique<ColumnLayout>(limit, false), {object});
}

Box* ColumnFill(float limit, QWidget* object) {
  return new Box(std::make_unique<ColumnLayout>(limit, true), {object});
}

Box* Limit(float width, QWidget* object) {
  return new Box(std::make_unique<LimitLayout>(width), {object});
}

}  // namespace vantrel::gui::parts
