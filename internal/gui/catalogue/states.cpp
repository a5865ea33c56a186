/*
 * Shows pieces that change at run time, each held still in one state. No run and no saving goes on
 * behind them: tracks are given a share, folds and menu rows are pinned, and the save dialogs are
 * moved on by a call to their view. screenStates() gathers its pieces in one list, because the
 * link notice is there or not depending on `source`. saveDialogs() goes through a table of calls
 * and builds a new dialog for each of them.
 */
#include "internal/gui/catalogue/states.hpp"

#include <array>
#include <functional>
#include <string>

#include "internal/base/instant.hpp"
#include "internal/core/example/example.hpp"
#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/flow/save_name.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/changing.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/fold.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/parts/track.hpp"
#include "internal/gui/request/request.hpp"
#include "internal/gui/screens/save_dialog.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::BodyMuted;
using parts::CaptionMuted;
using parts::Card;
using parts::Empty;
using parts::Fold;
using parts::Kind;
using parts::MenuParts;
using parts::NewButton;
using parts::NewChanging;
using parts::NewTrack;
using parts::Notice;
using parts::Objects;
using parts::Own;
using parts::Para;
using parts::Pressable;
using parts::Problem;
using parts::Row;
using parts::RowTop;
using parts::Stack;
using parts::State;
using parts::Track;
using parts::Width;
using words::T;

// Shared by the tracks and the clock, so that the four stand in equal columns.
constexpr float kCell = 220;

// `share` runs from 0 for an empty track to 1 for a full one. The sample captioned as half stands
// at 0.4.
QWidget* TrackAt(float share, const words::Key& caption) {
  Track* track = NewTrack();
  track->SetShare(share);
  return Width(kCell, labelled(caption, track));
}

// Being open and being pinned are separate, as in the last sample, which is open and hovered at
// once.
QWidget* Options(bool open, State state, const words::Key& caption) {
  Pressable* fold = Fold(T("options.card"), T("options.closed"), open, {Para(CaptionMuted, T("options.note"))});
  return Width(look::SheetColumn, labelled(caption, fold->Pin(state)));
}

// Menus of the save forms that choose nothing: at rest, and with one row
// pinned to a state.
QWidget* Menus() {
  struct Sample {
    int Row;  // -1: none pinned
    State Pinned;
    const char* Caption;
  };
  constexpr std::array<Sample, 3> samples{{
      {-1, State::Rest, "cat.rest"}, {1, State::Hover, "cat.hover"}, {0, State::Focused, "cat.focus"}}};
  Objects menus;
  for (const Sample& s : samples) {
    // A new menu for each sample, since a pinned row would otherwise show in the others too.
    MenuParts menu = Menu(screens::SaveChoices(), nullptr, nullptr);
    // Row -1 skips the pin. The samples use rows 0 and 1, so there must be two save choices at
    // least; at() throws if a row is not there.
    if (s.Row >= 0) menu.Rows.at(s.Row)->Pin(s.Pinned);
    menus.push_back(labelled(s.Caption, menu.Menu));
  }
  return RowTop(look::GapCard, -1, menus);
}

// Where the dialogs save: a folder of this machine's form, and the name
// offered for a run against the example address begun at 13:30:05 UTC on
// 10 November 2026, saved as HTML.
constexpr const char* kFolder = "/home/user/Documents/Reports for the ticket";

// The time is a fixed one, so the name is the same each time the gallery is drawn. The ending is
// that of the first save format, which ties the sample to the order of that list.
std::string SampleName() {
  return flow::SuggestedName(core::example::kExampleAddress, request::SaveFormats().at(0).Ending,
                             base::Instant::FromCivil(2026, 11, 10, 13, 30, 5));
}

}  // namespace

QWidget* screenStates(std::string_view source) {
  // The two numbers fill the places in the sentence in this order. Nothing here counts on, so the
  // text stands still.
  QWidget* clock = NewChanging(BodyMuted, words::Fill(T("running.elapsed"), {12, 60}));
  Objects pieces{
      Row(look::GapCard, {TrackAt(0, "cat.track.start"), TrackAt(0.4f, "cat.track.half"),
                          TrackAt(1, "cat.track.full"), Width(kCell, labelled("cat.changing", clock))}),
      Stack(look::GapCard, {RowTop(look::GapCard, -1, {Options(false, State::Rest, "cat.rest"),
                                                       Options(false, State::Hover, "cat.hover")}),
                            RowTop(look::GapCard, -1, {Options(false, State::Focused, "cat.focus"),
                                                       Options(true, State::Hover, "cat.open")})}),
      Menus(),
  };
  // Added after the fixed pieces to keep its place between the menus and the empty layer. Without
  // a source the following pieces simply move up.
  if (!source.empty()) pieces.push_back(Own(Notice(T("link.failed"), T("link.failed.note"), source)));
  pieces.push_back(Empty(T("layer.empty")));
  // The button is given no action here; it shows how a problem offers a way back.
  pieces.push_back(Problem(T("problem.refused.title"), "", T("problem.refused.todo"), T("cat.sample.long"),
                           {NewButton(Kind::Primary, T("action.back"), look::Installed().Icon("arrowBack"))}));
  return Card(T("cat.states"), nullptr, pieces);
}

QWidget* saveDialogs() {
  const std::string name = SampleName();
  // Folder and name are joined by one slash, as kFolder ends without one.
  const std::string path = std::string(kFolder) + "/" + name;
  using Show = std::function<void(screens::SaveView&)>;
  // Each entry pairs a caption with the one call that brings a fresh dialog into that state. Some
  // of the lambdas hold `name` and `path` by reference, so the table must not outlive this
  // function.
  const struct {
    Show State;
    const char* Caption;
  } samples[] = {
      {[](screens::SaveView& v) { v.Asking(); }, "cat.save.asking"},
      {[](screens::SaveView& v) { v.Unusable(T("save.forbidden")); }, "cat.save.unusable"},
      {[&](screens::SaveView& v) { v.Taken(name); }, "cat.save.taken"},
      {[](screens::SaveView& v) { v.Writing(); }, "cat.save.writing"},
      // As vantrel words a move into place that the folder refused.
      {[&](screens::SaveView& v) { v.Failed("moving the finished report to " + path + ": permission denied"); },
       "cat.save.failed"},
      {[&](screens::SaveView& v) { v.Done(path); }, "cat.save.saved"},
  };
  const std::size_t forms = request::SaveFormats().size();
  Objects dialogs;
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    // The forms take turns: with three of them, samples 0 to 5 get forms 0, 1, 2, 0, 1, 2. The
    // remainder needs at least one form, and SampleName() has already read the first by then.
    screens::SaveDialogParts dialog = screens::SaveDialogFor(i % forms, kFolder, name);
    // The state is set on a complete dialog, before it is captioned and laid into the card.
    samples[i].State(dialog.View);
    dialogs.push_back(labelled(samples[i].Caption, dialog.Dialog));
  }
  return Card(T("cat.save"), nullptr, {Stack(look::GapCard, dialogs)});
}

}  // namespace vantrel::gui::catalogue
