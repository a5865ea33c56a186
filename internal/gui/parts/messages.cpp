// Messages with a sign, the notice of an address to copy, the problem block
// of a failed run, and one check of a tool's answer.
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {

// The minimum has to be set, since a picture asks for no room by itself; `size` serves for both
// sides.
QWidget* mutedSign(const look::Resource& icon, int size) {
  auto* sign = new Picture(icon);
  sign->SetColour(look::Role("ink.muted"));
  sign->SetMinimum({size, size});
  return sign;
}

// An empty title or sentence goes to the stack as null rather than as a blank paragraph. Without a
// sign the text is returned bare, with no row around it.
QWidget* Message(const std::optional<look::Resource>& sign, std::string_view title,
                 std::string_view sentence) {
  QWidget* text = Stack(look::GapTight, {title.empty() ? nullptr : Para(Strong, title),
                                         sentence.empty() ? nullptr : Para(Body, sentence)});
  if (!sign) return text;
  return RowTop(look::GapInline, 1, {mutedSign(*sign, look::IconControl), text});
}

// The title and note form one tight group, so the wider row gap falls only between them and the
// address. The fixed width keeps a long address from setting the size of the panel.
QWidget* Notice(std::string_view title, std::string_view note, std::string_view address) {
  QWidget* words = Stack(look::GapTight, {Text(Strong, title), Para(CaptionMuted, note)});
  QWidget* body = Stack(look::GapRow, {words, Command(address, false, "", "", nullptr)});
  return Width(look::NoticeWidth, Panel("raised", look::Role("edge.control"), look::RadiusCard,
                                        Pad(look::InsetCard, body)));
}

// On screen the order is title, what happened, what the tool printed, what to do, then the
// actions, which differs from the order of the parameters. Only the title and the sign are always
// there; an empty part adds no piece and so leaves no doubled gap.
QWidget* Problem(std::string_view title, std::string_view what, std::string_view todo,
                 std::string_view printed, const Objects& actions) {
  Objects pieces{Text(Heading, title)};
  if (!what.empty()) pieces.push_back(Para(Body, what));
  if (!printed.empty()) {
    // The caption and the printed text go in as a single piece, so they sit closer to each other
    // than to their neighbours.
    pieces.push_back(Stack(look::GapInline, {Text(CaptionStrong, words::T("problem.printed")),
                                             Command(printed, false, "", "", nullptr)}));
  }
  if (!todo.empty()) pieces.push_back(Para(BodyMuted, todo));
  if (!actions.empty()) pieces.push_back(Inset(0, look::GapTight, 0, 0, Row(look::GapButtons, actions)));
  QWidget* sign = mutedSign(look::Installed().Icon("error"), look::MarkLarge);
  QWidget* row = RowTop(look::GapField, 1, {sign, Stack(look::GapRow, pieces)});
  return Panel("surface", look::Role("edge.card"), look::RadiusCard, Pad(look::InsetCard, row));
}

// The mark's tone and the badge both come from the same status string, so the two cannot disagree.
QWidget* Check(std::string_view status, std::string_view summary) {
  return RowTop(look::GapRow, 1,
                {Mark(ToneOf(status), look::MarkRow), Para(Body, summary), Badge(status, "surface")});
}

}  // namespace vantrel::gui::parts
