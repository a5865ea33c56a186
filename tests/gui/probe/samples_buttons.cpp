// Buttons in every kind and state, their widths, taps by pointer and keys,
// and a pressable row tapped on its head and on its body.
#include <fmt/format.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;

// Sends a left-button press and release at `at` to the deepest widget
// there, as the pointer would, so that presses travel up as in the window.
void Click(QWidget& top, QPoint at) {
  QWidget* target = top.childAt(at);
  if (target == nullptr) target = &top;
  const QPointF local = target->mapFrom(&top, at);
  const QPointF global = target->mapToGlobal(local);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
}

// "Diagnose" in a kind, pinned to a state.
Sample Pinned(std::string_view name, parts::Kind kind, parts::State state) {
  return {name, [kind, state](const Args&) { return AsShown(parts::NewButton(kind, "Diagnose")->Pin(state)); }};
}

using K = parts::Kind;
using S = parts::State;
const Registration kStatesOfKinds{
    Pinned("button-primary-rest", K::Primary, S::Rest),
    Pinned("button-primary-hover", K::Primary, S::Hover),
    Pinned("button-primary-press", K::Primary, S::Press),
    Pinned("button-primary-focused", K::Primary, S::Focused),
    Pinned("button-primary-disabled", K::Primary, S::Disabled),
    Pinned("button-secondary-rest", K::Secondary, S::Rest),
    Pinned("button-secondary-hover", K::Secondary, S::Hover),
    Pinned("button-secondary-press", K::Secondary, S::Press),
    Pinned("button-secondary-focused", K::Secondary, S::Focused),
    Pinned("button-secondary-disabled", K::Secondary, S::Disabled),
    Pinned("button-quiet-rest", K::Quiet, S::Rest),
    Pinned("button-quiet-hover", K::Quiet, S::Hover),
    Pinned("button-quiet-press", K::Quiet, S::Press),
    Pinned("button-quiet-focused", K::Quiet, S::Focused),
    Pinned("button-quiet-disabled", K::Quiet, S::Disabled),
};

Shown Plain(const Args&) { return AsShown(parts::NewButton(parts::Kind::Secondary, "Save report")); }

Shown WithIcon(const Args&) {
  return AsShown(parts::NewButton(parts::Kind::Secondary, "Save report",
                             look::Installed().Icon("documentSave")));
}

Shown Copy(const Args&) { return AsShown(parts::NewButton(parts::Kind::Secondary, "Copy")); }

Shown Fits(const Args&) {
  return AsShown(parts::NewButton(parts::Kind::Secondary, "Copy")->Fit({"Copy", "Copied"}));
}

Shown Copied(const Args&) { return AsShown(parts::NewButton(parts::Kind::Secondary, "Copied")); }

// A click, then Space, Return and the keypad's Enter; disabled when asked.
Shown Taps(bool disabled) {
  auto tapped = std::make_shared<int>(0);
  parts::Button* b = parts::NewButton(parts::Kind::Primary, "Diagnose", {}, [tapped] { ++*tapped; });
  b->resize(b->minimumSizeHint());
  b->setEnabled(!disabled);
  Click(*b, {10, 18});
  PressKey(b, Qt::Key_Space);
  PressKey(b, Qt::Key_Return);
  PressKey(b, Qt::Key_Enter, {}, Qt::KeypadModifier);
  return AsShown(b, {fmt::format("tapped: {}", *tapped)});
}

// A block of a fixed size in a face colour.
class SizedBlock : public parts::Rectangle {
 public:
  SizedBlock(QSize size, const look::Role& fill) : size_(size) { SetFill(look::Colour(fill)); }
  QSize minimumSizeHint() const override { return size_; }

 private:
  QSize size_;
};

// An open row, head 100 × 20 and body 100 × 30, tapped at (50, y).
Shown TappedRow(int y) {
  auto tapped = std::make_shared<int>(0);
  auto* row = parts::NewPressable(
      [](parts::State s, bool) {
        return parts::Drawn{nullptr, new SizedBlock({100, 20}, s == parts::State::Rest ? look::Role("raised") : look::Role("hovered"))};
      },
      new SizedBlock({100, 30}, "surface"), true);
  row->OnTapped = [tapped] { ++*tapped; };
  parts::Put(row, {0, 0}, QSizeF(row->minimumSizeHint()));
  Click(*row, {50, y});
  return {std::unique_ptr<QWidget>(row), {}, [row, tapped] {
            return std::vector<std::string>{fmt::format("open: {}", row->Open()),
                                            fmt::format("tapped: {}", *tapped)};
          }};
}

const Registration kButtons{
    {"button-plain", Plain},
    {"button-icon", WithIcon},
    {"button-copy", Copy},
    {"button-fits", Fits},
    {"button-copied", Copied},
    {"tap-button", [](const Args&) { return Taps(false); }},
    {"tap-disabled", [](const Args&) { return Taps(true); }},
    {"pressable-head", [](const Args&) { return TappedRow(10); }},
    {"pressable-body", [](const Args&) { return TappedRow(35); }},
};

}  // namespace

}  // namespace vantrel::probe
