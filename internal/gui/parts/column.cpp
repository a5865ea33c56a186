#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

class ColumnLayout final : public Layout {
 public:
  ColumnLayout(qreal limit, bool fill) : limit_(limit), fill_(fill) {}

  // The limit narrows the column; it never widens the minimum.
  QSizeF Minimum(const Objects& objects) const override { return Largest(objects, false); }

  void Place(const Objects& objects, QSizeF size) const override {
    const qreal m = std::min(limit_, size.width());
    for (QWidget* object : objects) {
      const qreal w = std::max(m, MinSize(object).width());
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

  QSizeF Minimum(const Objects& objects) const override { return Largest(objects, false); }

  void Place(const Objects& objects, QSizeF size) const override {
    const qreal m = std::min(width_, size.width());
    for (QWidget* object : objects) {
      Put(object, {0, 0}, {std::max(m, MinSize(object).width()), size.height()});
    }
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
