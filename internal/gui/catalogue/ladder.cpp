/*
 * Draws the ladder of type as one card, with a row for each text style: its name in a fixed column
 * and a sample set in that style beside it. The samples are translated messages, sentences from
 * the report and fixed technical text, so long and short lines both appear. A table holds the
 * rungs and one loop turns them into rows.
 */
#include <string>

#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::Body;
using parts::BodyMuted;
using parts::Caption;
using parts::CaptionMuted;
using parts::CaptionStrong;
using parts::Card;
using parts::Heading;
using parts::Lead;
using parts::Limit;
using parts::Mono;
using parts::MonoMuted;
using parts::Objects;
using parts::Para;
using parts::RowTop;
using parts::Stack;
using parts::Strong;
using parts::Style;
using parts::Text;
using parts::Title;
using parts::Width;
using words::T;

// Must hold the widest name, "Caption 12 bold muted", on one line; a longer name may need a wider
// column.
constexpr float kNameColumn = 220;

}  // namespace

QWidget* TypeLadder(const model::Report& report) {
  struct Sample {
    Style Rung;
    const char* Name;
    std::string Words;
  };
  // The row order on the page is the order here. Layers.at(5) is the sixth layer, so a report with
  // fewer cannot be drawn.
  const Sample samples[] = {
      {Title, "Title 22 bold", T("start.title")},
      {Heading, "Heading 16 bold", "Trust matrix"},
      {Lead, "Lead 16", report.Verdict.Sentence},
      {Body, "Body 14", report.Layers.at(5).Detail},
      {BodyMuted, "Body 14 muted", T("start.lead")},
      {Strong, "Body 14 bold", "system-store"},
      {Caption, "Caption 12", T("start.promise")},
      {CaptionMuted, "Caption 12 muted", T("target.hint")},
      {CaptionStrong, "Caption 12 bold muted", T("matrix.trusts")},
      {Mono, "Mono 13", "certutil -user -addstore Root \"<certificate.pem>\""},
      {MonoMuted, "Mono 13 muted", "C:\\Program Files\\OpenJDK\\jdk-26.0.2.1"},
  };
  Objects rows;
  for (const Sample& s : samples) {
    rows.push_back(RowTop(look::GapCard, 1, {Width(kNameColumn, Text(MonoMuted, s.Name)),
                                             Limit(look::ProseWidth, Para(s.Rung, s.Words))}));
  }
  return page("cat.type", Card("", nullptr, {Stack(look::GapCard, rows)}));
}

}  // namespace vantrel::gui::catalogue
