/*
 * Wraps a widget so that its own inner padding falls outside the container, which lets text line
 * up with the container's edges. The layout takes the padding off when measuring and adds it back
 * when placing, both by the amount room gives. TextOf goes the other way and finds the text inside
 * such a wrapper.
 */
#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/faces.hpp"

namespace vantrel::gui::parts {
namespace {

// Holds exactly one child, drawn over the container's edges by its padding.
class TightLayoutImpl final : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override {
    if (objects.empty()) return 0;
    // A child needing 60 with a padding of 4 reports 52. The parts:: prefix is needed because this
    // method hides the free function of the same name.
    return std::max<qreal>(0, parts::MinWidth(objects[0]) - 2 * room(objects[0]));
  }

  qreal HeightFor(const Objects& objects, qreal width) const override {
    if (objects.empty()) return 0;
    const qreal p = room(objects[0]);
    // A negative width means no limit and is passed on as -1; adding the padding would turn -1
    // into a real width, 7 for a padding of 4. A width of 100 is asked as 108, and 8 is taken off
    // the height that comes back.
    return std::max<qreal>(0, HeightAt(objects[0], width < 0 ? -1 : width + 2 * p) - 2 * p);
  }

  void Place(const Objects& objects, QSizeF size) const override {
    if (objects.empty()) return;
    const qreal p = room(objects[0]);
    // With a padding of 4, a container of 100 by 20 puts the child at -4, -4 with a size of 108 by
    // 28.
    Put(objects[0], {-p, -p}, size + QSizeF(2 * p, 2 * p));
  }
};

}  // namespace

std::unique_ptr<Layout> tightLayout() { return std::make_unique<TightLayoutImpl>(); }

Box* tight(QWidget* object) { return new Box(tightLayout(), {object}); }

// The argument is not read: the padding comes from the installed theme, the same for every widget,
// as a whole number.
int room(const QWidget*) { return look::Installed().Size("innerPadding"); }

// The layout's type is the mark of a box made by tight. Null comes back for other widgets, for an
// empty box, and when the child is not a RichText.
RichText* TextOf(QWidget* face) {
  const auto* box = dynamic_cast<const Box*>(face);
  if (box == nullptr || dynamic_cast<const TightLayoutImpl*>(&box->Arrangement()) == nullptr) {
    return nullptr;
  }
  const Objects children = box->Children();
  return children.empty() ? nullptr : dynamic_cast<RichText*>(children[0]);
}

}  // namespace vantrel::gui::parts
