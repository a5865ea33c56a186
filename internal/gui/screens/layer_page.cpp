/*
 * Turns one layer into widgets: a head block, a card for each kind of finding, then a card for the
 * trust stores. layerPage only puts layerDetail's result in a scroll, and layerDetail gets its
 * cards from groups, which works on plain data and can be tested without widgets.
 */
#include "internal/gui/screens/layer_page.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/matrix.hpp"
#include "internal/gui/parts/ruled_list.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::Badge;
using parts::Body;
using parts::BodyMuted;
using parts::CaptionMuted;
using parts::Card;
using parts::Empty;
using parts::Heading;
using parts::Height;
using parts::Inset;
using parts::Matrix;
using parts::Middle;
using parts::Objects;
using parts::Para;
using parts::Row;
using parts::RuledList;
using parts::Stack;
using parts::Strong;
using parts::Text;
using parts::VScroll;

QWidget* Count(std::size_t n) { return Middle(Text(CaptionMuted, fmt::format("{}", n))); }

QWidget* HeadBlock(const model::Layer& layer) {
  QWidget* heading = Height(look::ControlHeight,
                            Middle(Row(look::GapInline, {Middle(Text(Heading, layer.Name)),
                                                         Middle(Text(BodyMuted, layer.ID)),
                                                         Middle(Badge(layer.Status, "page"))})));
  Objects lines{heading};
  if (!layer.Reason.empty()) lines.push_back(Text(Strong, words::Reason(layer.Reason)));
  // Added even when the detail is empty, unlike the reason, so the block always ends in a
  // paragraph.
  lines.push_back(Para(BodyMuted, layer.Detail));
  return Stack(look::GapTight, lines);
}

// The summaries of a kind, a rule between each two, drawn by one widget
// however many there are.
QWidget* GroupCard(const group& g) {
  return Card(words::Kind(g.kind), Count(g.summaries.size()), {new RuledList(Body, g.summaries, look::GapRow)});
}

}  // namespace

std::vector<group> groups(const std::vector<model::Finding>& findings) {
  std::vector<group> out;
  for (const model::Finding& finding : findings) {
    // A search from the front keeps the order of first appearance: kinds B, A, A, B give B with
    // findings 1 and 4, then A with 2 and 3. An empty kind is matched like the others.
    auto at = std::find_if(out.begin(), out.end(), [&](const group& g) { return g.kind == finding.Kind; });
    // insert returns an iterator to the new group, so `at` is valid below even if the vector has
    // reallocated.
    if (at == out.end()) at = out.insert(out.end(), group{finding.Kind, {}});
    at->summaries.push_back(finding.Summary);
  }
  return out;
}

parts::Scroll* layerPage(const model::Layer& layer, int open) {
  return VScroll(Inset(0, 0, look::InsetPage, look::InsetPage, layerDetail(layer, open)));
}

QWidget* layerDetail(const model::Layer& layer, int open) {
  Objects cards;
  for (const group& g : groups(layer.Findings)) cards.push_back(GroupCard(g));
  if (!layer.Stores.empty()) {
    cards.push_back(Card(words::T("matrix.card"), Count(layer.Stores.size()), {Matrix(layer.Stores, open)}));
  }
  // Tested before the head block goes in; after that the list is never empty and the notice could
  // not appear.
  if (cards.empty()) cards.push_back(Empty(words::T("layer.empty")));
  cards.insert(cards.begin(), HeadBlock(layer));
  return Stack(look::GapCard, cards);
}

}  // namespace vantrel::gui::screens
