/*
 * Measures the palette's colour pairs and lays the palette page out from them. Pairs() feeds a
 * Measures collector one foreground at a time with the contrast it needs, and takes the finished
 * list back at the end. pairsCard() turns that list into lines through pairLine(), while
 * swatches() makes the colour rows through swatchRow(). Palette() sets the swatch cards in one
 * column with the card of pairs beside it. The thresholds kWords and kShapes link the two halves:
 * Pairs() stores one of them in a pair, and pairLine() picks its wording by it.
 */
#include "internal/gui/catalogue/palette.hpp"

#include <fmt/format.h>

#include <initializer_list>

#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::CaptionMuted;
using parts::Card;
using parts::Mark;
using parts::Middle;
using parts::Mono;
using parts::MonoMuted;
using parts::Number;
using parts::Objects;
using parts::Para;
using parts::Rectangle;
using parts::Row;
using parts::RowTop;
using parts::Stack;
using parts::Text;
using parts::Width;
using words::T;

// WCAG 2.2: 1.4.3 for words, 1.4.11 for edges of controls, rings and marks.
constexpr double kWords = 4.5;
constexpr double kShapes = 3;

// Each line is a row of its own, so these fixed widths are what keep the columns aligned from one
// line to the next.
constexpr float kNameWidth = 224;
constexpr float kRatioWidth = 80;
constexpr float kNeedWidth = 220;

// Gathers pairs in the order they are asked for. It holds a reference to the palette, not a copy,
// so the palette has to outlive it.
class Measures {
 public:
  explicit Measures(const look::Colours& colours) : colours_(colours) {}

  // One front on several backs that share a need; each back gives one pair.
  void On(look::Role front, std::initializer_list<look::Role> backs, double need) {
    for (const look::Role& back : backs) Add(front, std::string(back.String()), colours_(back), need);
  }
  // The status on plain surfaces and on its own tint of them, then the ink
  // that is written on the status.
  void Status(look::Role status, look::Tone tone) {
    // A status yields eight pairs: on each of three surfaces once plain and once on the tint, then
    // one on the hovered surface and one for the ink on the status itself.
    for (const look::Role back : {look::Role("page"), look::Role("surface"), look::Role("raised")}) {
      On(status, {back}, kWords);
      // A tint is no role of its own, so its colour is worked out over this surface and goes to
      // Add with a name made here, such as "its tint on page".
      Add(status, fmt::format("its tint on {}", back.String()), look::Tint(tone, back, colours_), kWords);
    }
    On(status, {"hovered"}, kWords);
    // Here the status is the back and not the front, and the need is that of shapes, 3.
    On("ink.onstatus", {status}, kShapes);
  }
  // Moves the list out, so this is the last call on a collector.
  std::vector<Pair> Done() { return std::move(pairs_); }

 private:
  // Takes the back's colour apart from its name because a tint can't be looked up by name. The
  // front is looked up by its role.
  void Add(look::Role front, std::string back, const QColor& colour, double need) {
    pairs_.push_back({std::string(front.String()), std::move(back), look::Contrast(colours_(front), colour), need});
  }

  const look::Colours& colours_;
  std::vector<Pair> pairs_;
};

QWidget* swatch(const look::Role& role) {
  auto* face = new Rectangle();
  face->SetFill(look::Colour(role));
  // The edge marks the swatch's bounds even where its fill is the colour it lies on.
  face->SetStroke(look::Colour("edge.control"), look::Hairline);
  face->SetRadius(look::RadiusControl);
  face->SetMinimum(QSizeF(look::SwatchSide, look::SwatchSide));
  return face;
}

QWidget* swatches(const words::Key& title, std::initializer_list<look::Role> roles) {
  Objects rows;
  for (const look::Role& role : roles) rows.push_back(swatchRow(role));
  return Card(T(title), nullptr, {Stack(look::GapInline, rows)});
}

QWidget* pairsCard() {
  Objects lines{Para(CaptionMuted, T("cat.pairs.note"))};
  // Called without a palette, Pairs() measures look::Colour, the same one the swatches read.
  for (const Pair& pair : Pairs()) lines.push_back(pairLine(pair));
  return Card(T("cat.pairs"), nullptr, {Stack(look::GapTight, lines)});
}

}  // namespace

// The count adds up as 10 for the three inks, 4 times 8 for the statuses, then 3, 3, 2, 4, 1 and
// 1, which makes 56. A role added to a list here changes that number.
std::vector<Pair> Pairs(const look::Colours& colours) {
  Measures m(colours);
  m.On("ink", {"page", "surface", "raised", "hovered", "sunken"}, kWords);
  m.On("ink.muted", {"page", "surface", "raised", "hovered"}, kWords);
  m.On("ink.faint", {"sunken"}, kWords);
  m.Status("status.pass", look::TonePass);
  m.Status("status.warn", look::ToneWarn);
  m.Status("status.fail", look::ToneFail);
  m.Status("status.unknown", look::ToneUnknown);
  m.On("accent.on", {"accent", "accent.hovered", "accent.pressed"}, kWords);
  m.On("edge.control", {"surface", "page", "sunken"}, kShapes);
  m.On("accent", {"surface", "page"}, kShapes);
  m.On("focus", {"page", "surface", "raised", "sunken"}, kShapes);
  m.On("focus.on", {"focus"}, kWords);
  m.On("chosen", {"raised"}, kShapes);
  return m.Done();
}

QWidget* pairLine(const Pair& pair) {
  // Compares the unrounded ratio, and a ratio equal to the need passes. So 4.496 against 4.5 gets
  // the fail mark although the line prints it as 4.50.
  const look::Tone tone = pair.Ratio < pair.Need ? look::ToneFail : look::TonePass;
  // {fmt} writes numbers the same under every locale.
  const std::string need = fmt::format("{} {:.1f} {}", T("cat.need"), pair.Need,
                                       T(pair.Need >= kWords ? "cat.textpair" : "cat.shapepair"));
  return Row(look::GapInline, {Middle(Mark(tone, look::MarkInline)),
                               Middle(Width(kRatioWidth, Number(Mono, fmt::format("{:.2f}", pair.Ratio)))),
                               Middle(Width(kNeedWidth, Text(MonoMuted, need))),
                               Middle(Text(Mono, pair.Front + "  /  " + pair.Back))});
}

QWidget* swatchRow(const look::Role& role) {
  // Name and hex value come from the same role as the swatch, so the three can't disagree.
  return Row(look::GapField, {swatch(role), Middle(Width(kNameWidth, Text(Mono, std::string(role.String())))),
                              Middle(Text(MonoMuted, look::Hex(look::Colour(role))))});
}

QWidget* Palette() {
  QWidget* column = Width(look::SheetColumn, Stack(look::GapCard, {
      swatches("cat.surfaces",
               {"page", "sunken", "surface", "raised", "hovered", "edge.card", "divider", "edge.control"}),
      swatches("cat.inks", {"ink", "ink.muted", "ink.faint", "ink.disabled", "ink.onstatus"}),
      swatches("cat.statuses", {"status.pass", "status.warn", "status.fail", "status.unknown"}),
      swatches("cat.action",
               {"accent", "accent.hovered", "accent.pressed", "accent.on", "focus", "focus.on", "chosen", "selection"}),
  }));
  return page("cat.palette", RowTop(look::GapCard, 1, {column, pairsCard()}));
}

}  // namespace vantrel::gui::catalogue
