/*
 * Wraps the widgets handed in with translated words, building new layout widgets around them. A
 * caption goes second in its stack, which puts it under its object.
 */
#include "internal/gui/catalogue/captions.hpp"

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::catalogue {

using parts::CaptionMuted;
using parts::Inset;
using parts::Layers;
using parts::Pad;
using parts::Rectangle;
using parts::Stack;
using parts::Text;
using parts::Title;

QWidget* labelled(const words::Key& caption, QWidget* object) {
  return Stack(look::GapInline, {object, Text(CaptionMuted, words::T(caption))});
}

QWidget* labelledRow(const words::Key& caption, QWidget* object) {
  // Only the first of the four insets is set, which moves the caption in from the leading edge.
  return Stack(look::GapTight, {object, Inset(look::InsetRow, 0, 0, 0, Text(CaptionMuted, words::T(caption)))});
}

QWidget* page(const words::Key& title, QWidget* body) {
  auto* ground = new Rectangle();
  ground->SetFill(look::Colour("page"));
  // The ground comes first, beneath the padded title and body.
  return Layers({ground, Pad(look::InsetPage, Stack(look::GapScreen, {Text(Title, words::T(title)), body}))});
}

}  // namespace vantrel::gui::catalogue
