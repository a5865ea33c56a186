/*
 * Stacks up to three widgets, top and bottom at the height they need for the full width and the
 * centre in the rest, finding each by an index worked out from which ones were given, since Box
 * drops null ones.
 */
#include "internal/gui/parts/border.hpp"

#include <algorithm>
#include <memory>

namespace vantrel::gui::parts {
namespace {

class BorderLayout final : public Layout {
 public:
  BorderLayout(bool top, bool centre, bool bottom) : top_(top), centre_(centre), bottom_(bottom) {}

  qreal MinWidth(const Objects& objects) const override { return LargestWidth(objects, true); }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    qreal sum = 0;
    for (QWidget* object : objects) {
      if (Shown(object)) sum += HeightAt(object, width);
    }
    return sum;
  }

  void Place(const Objects& objects, QSizeF size) const override {
    QWidget* top = Pick(objects, top_, 0);
    QWidget* centre = Pick(objects, centre_, top_ ? 1 : 0);
    QWidget* bottom = Pick(objects, bottom_, (top_ ? 1 : 0) + (centre_ ? 1 : 0));
    const qreal w = size.width();
    // A hidden top counts as 0 high, so the centre moves up into its room.
    const qreal up = top != nullptr && Shown(top) ? HeightAt(top, w) : 0;
    const qreal down = bottom != nullptr && Shown(bottom) ? HeightAt(bottom, w) : 0;
    if (top != nullptr) Put(top, {0, 0}, {w, up});
    if (bottom != nullptr) Put(bottom, {0, size.height() - down}, {w, down});
    // At a height of 300 with a top of 40 and a bottom of 30, the centre starts at 40 and gets
    // 230; it gets 0 when the two leave nothing.
    if (centre != nullptr) Put(centre, {0, up}, {w, std::max<qreal>(0, size.height() - up - down)});
  }

 private:
  static QWidget* Pick(const Objects& objects, bool present, std::size_t at) {
    return present && at < objects.size() ? objects[at] : nullptr;
  }

  bool top_, centre_, bottom_;
};

}  // namespace

Box* Border(QWidget* top, QWidget* centre, QWidget* bottom) {
  return new Box(std::make_unique<BorderLayout>(top != nullptr, centre != nullptr, bottom != nullptr),
                 {top, centre, bottom});
}

}  // namespace vantrel::gui::parts
