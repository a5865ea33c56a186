// The theme's primitives: a tinted pill, a band with rounded top corners, a
// recoloured icon, and tick boxes off, on and disabled.
#include <QCheckBox>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;

// The radius of 11 is half the height of 22, so the ends come out as half circles. Fill and edge
// are derived from the same tone over the same surface, and have to change together.
Shown Pill(const Args&) {
  auto pill = std::make_unique<parts::Rectangle>();
  pill->SetFill(look::Tint(look::TonePass, "surface"));
  pill->SetStroke(look::TintEdge(look::TonePass, "surface"), 1);
  pill->SetRadius(11);
  return {std::move(pill), {60, 22}, {}};
}

Shown Band(const Args&) {
  auto band = std::make_unique<parts::Rectangle>();
  band->SetFill(look::Colour("hovered"));
  // The first two values are the top corners; the zeros keep the bottom edge square.
  band->SetCorners({9, 9, 0, 0});
  return {std::move(band), {120, 40}, {}};
}

Shown Icon(const Args&) {
  auto icon = std::make_unique<parts::Picture>(look::Installed().Icon("error"));
  icon->SetColour(look::Role("ink.muted"));
  return {std::move(icon), {16, 16}, {}};
}

Shown Ticks(const Args&) {
  parts::Objects boxes;
  // One box per state: 0 is off, 1 is ticked, 2 is off and disabled.
  for (int i = 0; i < 3; ++i) {
    auto* box = look::Dressed(new QCheckBox(QStringLiteral("Mask host names")));
    box->setChecked(i == 1);
    box->setEnabled(i != 2);
    boxes.push_back(box);
  }
  // The boxes go to the row and the row to the padding, so the returned pointer holds just the
  // outermost widget. No size is given, unlike in the other samples here.
  return {std::unique_ptr<QWidget>(parts::Pad(look::step3, parts::Row(look::GapField, boxes))), {}, {}};
}

const Registration kLook{{"pill", Pill}, {"band", Band}, {"icon", Icon}, {"ticks", Ticks}};

}  // namespace

}  // namespace vantrel::probe
