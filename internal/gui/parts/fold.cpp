/*
 * Builds a card from a face, a head and a body. Fold() gives NewPressable a callback that draws
 * face and head from the current state and open flag, while the body is built once and handed over
 * beside it. The head lays its sign and words over a band that shows the state.
 */
#include "internal/gui/parts/fold.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {
namespace {

// The band sits 1 inside the card's edge, so its corners are 1 smaller.
constexpr double kBandRadius = look::RadiusCard - look::Hairline;

Rectangle* Band(State state, bool open) {
  auto* band = new Rectangle();
  // When open, the body goes on below the band, so the lower corners are square; when closed, they
  // follow the card's corners.
  const double bottom = open ? 0 : kBandRadius;
  band->SetCorners({kBandRadius, kBandRadius, bottom, bottom});
  if (state == State::Hover || state == State::Press) band->SetFill(look::Colour("hovered"));
  if (state == State::Focused) band->SetStroke(look::Colour("focus"), look::StrokeFocus);
  return band;
}

QWidget* FoldFace() {
  auto* face = new Rectangle();
  face->SetFill(look::Colour("surface"));
  face->SetStroke(look::Colour("edge.card"), look::Hairline);
  face->SetRadius(look::RadiusCard);
  return face;
}

}  // namespace

QWidget* foldHead(std::string_view title, std::string_view closed, State state, bool open) {
  const look::Ours& theme = look::Installed();
  Objects row{mutedSign(theme.Icon(open ? "menuDropDown" : "menuExpand"), look::IconControl),
              Text(Heading, title)};
  // This is the entry that grow index 2 below refers to; an open head has only indexes 0 and 1.
  if (!open) row.push_back(Clip(CaptionMuted, closed));
  // The outer Inset adds the hairline back, so the words start InsetCard from the card's edge.
  const float inner = look::InsetCard - look::Hairline;
  Box* words = Inset(inner, inner, inner, open ? look::GapRow : inner,
                     RowGrow(look::GapInline, 2, row));
  return Inset(look::Hairline, look::Hairline, look::Hairline, open ? 0 : look::Hairline,
               Layers({Band(state, open), words}));
}

Pressable* Fold(std::string title, std::string closed, bool open, const Objects& body) {
  Box* inside = Inset(look::InsetCard, 0, look::InsetCard, look::InsetCard, Stack(look::GapRow, body));
  return NewPressable(
      [title = std::move(title), closed = std::move(closed)](State state, bool isOpen) {
        return Drawn{FoldFace(), foldHead(title, closed, state, isOpen)};
      },
      inside, open);
}

}  // namespace vantrel::gui::parts
