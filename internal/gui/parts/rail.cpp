/*
 * Builds the rows of a list of layers and reports when another one is chosen. A row is a rounded
 * face layered under a narrow bar and its content, and the pressable around it uses its open flag
 * to mean chosen, so opening or closing an entry redraws it with the right look. A tap goes
 * through Rail::Choose, which passes the entries and the current index to the shared choose helper
 * and calls OnChosen only if that returns true.
 */
#include "internal/gui/parts/rail.hpp"

#include "internal/base/visible.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/choose.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {
namespace {

// Chosen is tested first, so hovering or pressing a chosen row leaves its fill alone.
QColor RowFill(bool chosen, State state) {
  if (chosen) return look::Colour("raised");
  if (state == State::Hover || state == State::Press) return look::Colour("hovered");
  return Qt::transparent;
}

Box* Content(const model::Layer& layer) {
  const look::Tone tone = ToneOf(layer.Status);
  // Index 1 is the name: it takes the spare width and pushes the status word to the right edge.
  Box* top = RowGrow(look::GapInline, 1,
                     {Text(CaptionMuted, layer.ID), Clip(Strong, layer.Name),
                      Inked(CaptionStrong, look::ToneRole(tone), layer.Status)});
  Box* second = Clip(CaptionMuted, layer.Detail.empty() ? layer.Reason : layer.Detail);
  Box* lines = Stack(look::GapTight, {top, second});
  return RowGrow(look::GapRow, 1, {Middle(Mark(tone, look::MarkRow)), Middle(lines)});
}

}  // namespace

QWidget* railRow(bool chosen, State state, QWidget* content) {
  auto* face = new Rectangle();
  face->SetRadius(look::RadiusControl);
  face->SetFill(RowFill(chosen, state));
  if (state == State::Focused) face->SetStroke(look::Colour("focus"), look::StrokeFocus);

  auto* bar = new Rectangle();
  bar->SetRadius(1);
  bar->SetMinimum({look::StrokeSelected, 0});
  // An unchosen row keeps a transparent bar of the same width, so the content does not shift
  // sideways when the choice changes.
  bar->SetFill(chosen ? look::Colour("chosen") : QColor(Qt::transparent));

  Box* row = RowGrow(0, 1,
                     {Tall(Inset(0, look::InsetRow, 0, look::InsetRow, bar)),
                      Middle(PadXY(look::InsetRow, 0, content))});
  return Height(look::RailItemHeight, Layers({face, row}));
}

QWidget* RailItem(const model::Layer& layer, bool chosen, State state) {
  return railRow(chosen, state, Content(layer));
}

Pressable* RailEntry(const model::Layer& layer, bool chosen) {
  // The layer is copied into the callback, which runs again on later redraws when the caller's
  // layer may be gone. RailItem brings its own face, hence the null one.
  Pressable* entry = NewPressable(
      [layer](State state, bool open) { return Drawn{nullptr, RailItem(layer, open, state)}; },
      nullptr, chosen);
  // A screen reader hears the whole line, not the identifier alone.
  entry->setAccessibleName(QString::fromStdString(base::Visible(words::Fill(
      words::T("layers.entry"),
      {layer.ID, layer.Name, layer.Status, layer.Detail.empty() ? layer.Reason : layer.Detail}))));
  return entry;
}

Rail::Rail(std::string_view title, const std::vector<model::Layer>& layers, int chosen)
    : Holder(Stack(look::GapTight, {})), chosen_(chosen) {
  // Relies on the first child of the holder being the stack passed to it above.
  auto* list = static_cast<Box*>(Children().front());
  list->Add(Inset(look::InsetRow, 0, 0, look::step2, Text(CaptionStrong, title)));
  for (std::size_t i = 0; i < layers.size(); ++i) {
    Pressable* entry = RailEntry(layers[i], static_cast<int>(i) == chosen);
    // Captures the index by value, because the loop variable is gone by the time of a tap.
    entry->OnTapped = [this, i] { Choose(static_cast<int>(i)); };
    entries_.push_back(entry);
    list->Add(entry);
  }
}

void Rail::Choose(int i) {
  if (choose(entries_, chosen_, i) && OnChosen) OnChosen(i);
}

Rail* NewRail(std::string_view title, const std::vector<model::Layer>& layers, int chosen) {
  return new Rail(title, layers, chosen);
}

}  // namespace vantrel::gui::parts
