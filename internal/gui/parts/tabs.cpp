/*
 * Builds a row of tabs of which one is chosen. Each tab is a Pressable given a function that draws
 * TabItem for its current state and open flag. A tap goes to Choose, which moves the choice and
 * then calls OnChosen if it changed; Reset moves it the same way but stays silent, for callers
 * that already know.
 */
#include "internal/gui/parts/tabs.hpp"

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/border.hpp"
#include "internal/gui/parts/choose.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

// The minimum width is 0, so the strip adds only its thickness to a tab and leaves the width to
// the label.
Rectangle* Strip(const QColor& fill) {
  auto* strip = new Rectangle();
  strip->SetMinimum({0, look::StrokeSelected});
  strip->SetFill(fill);
  return strip;
}

}  // namespace

QWidget* TabItem(std::string_view label, bool chosen, State state) {
  auto* face = new Rectangle();
  face->SetRadius(look::RadiusControl);
  const bool hovered = state == State::Hover || state == State::Press;
  // Only a tab that is not chosen gets the hover fill, and a press counts as hovering.
  face->SetFill(!chosen && hovered ? look::Colour("hovered") : QColor(Qt::transparent));
  if (state == State::Focused) face->SetStroke(look::Colour("focus"), look::StrokeFocus);

  Box* words = PadXY(look::step4, 0, Middle(Inked(Strong, chosen ? look::Role("ink") : look::Role("ink.muted"), label)));
  // Equal strips above and below keep the label centred.
  Box* border = Border(Strip(Qt::transparent), words,
                       Strip(chosen ? look::Colour("chosen") : QColor(Qt::transparent)));
  return Height(look::ControlHeight, Layers({face, border}));
}

Tabs::Tabs(const std::vector<std::string>& labels, int chosen)
    : Holder(Row(look::GapTight, {})), chosen_(chosen) {
  // The cast relies on the Row passed to Holder being its first child. The row starts empty and is
  // filled here, since the entries need this object for their taps.
  auto* row = static_cast<Box*>(Children().front());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The drawing function outlives the constructor's argument, so it captures its own copy of the
    // label.
    const std::string label = labels[i];
    Pressable* entry = NewPressable(
        [label](State state, bool open) { return Drawn{nullptr, TabItem(label, open, state)}; },
        nullptr, static_cast<int>(i) == chosen);
    entry->OnTapped = [this, i] { Choose(static_cast<int>(i)); };
    entries_.push_back(entry);
    row->Add(entry);
  }
}

void Tabs::Choose(int i) {
  // OnChosen may be unset, and calling an empty std::function throws, so it is tested first.
  // Choosing the same tab again reports nothing.
  if (choose(entries_, chosen_, i) && OnChosen) OnChosen(i);
}

void Tabs::Reset(int i) { choose(entries_, chosen_, i); }

Tabs* NewTabs(const std::vector<std::string>& labels, int chosen) { return new Tabs(labels, chosen); }

}  // namespace vantrel::gui::parts
