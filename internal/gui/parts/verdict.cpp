/*
 * Builds the verdict card as a tree of new widgets. Status, sentence and facts form a column, with
 * the mark beside it and the stripe along the left, all laid over a rounded face. One tone, worked
 * out from the status, colours the stripe and the status text and selects the mark, so the three
 * agree.
 */
#include "internal/gui/parts/verdict.hpp"

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {
namespace {

constexpr float kStripeRadius = 2;

QWidget* Stripe(const look::Role& role) {
  auto* stripe = new Rectangle();
  stripe->SetFill(look::Colour(role));
  stripe->SetRadius(kStripeRadius);
  // Only the width has a minimum; the height of 0 leaves the length to the layout around it.
  stripe->SetMinimum(QSizeF(look::StrokeVerdict, 0));
  // Runs the card's full height, less room above and below.
  return Tall(Inset(look::GapInline, look::InsetCard, 0, look::InsetCard, stripe));
}

}  // namespace

QWidget* Verdict(const model::Report& report) {
  const look::Tone tone = ToneOf(report.Verdict.Status);
  const look::Role role = look::ToneRole(tone);
  Objects facts;
  for (const std::string& fact : VerdictFacts(report)) facts.push_back(Text(CaptionMuted, fact));
  QWidget* column = Stack(look::GapRow, {Inked(Heading, role, report.Verdict.Status),
                                          Limit(look::ProseWidth, Para(Lead, report.Verdict.Sentence)),
                                          Row(look::GapField, facts)});
  QWidget* body = RowTop(look::GapField, 1, {Mark(tone, look::MarkLarge), column});
  auto* face = new Rectangle();
  face->SetFill(look::Colour("surface"));
  face->SetStroke(look::Colour("edge.card"), look::Hairline);
  face->SetRadius(look::RadiusCard);
  // The face is listed first and lies beneath the stripe and the text.
  return Layers({face, RowGrow(0, 1, {Stripe(role), Pad(look::InsetCard, body)})});
}

}  // namespace vantrel::gui::parts
