#include "internal/gui/catalogue/states.hpp"

#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/changing.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/fold.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/track.hpp"

namespace vantrel::gui::catalogue {
namespace {

using namespace parts;
using words::T;

constexpr float kCell = 220;

QWidget* TrackAt(float share, const words::Key& caption) {
  Track* track = NewTrack();
  track->SetShare(share);
  return Width(kCell, labelled(caption, track));
}

QWidget* Options(bool open, State state, const words::Key& caption) {
  Pressable* fold = Fold(T("options.card"), T("options.closed"), open, {Para(CaptionMuted, T("options.note"))});
  return Width(look::SheetColumn, labelled(caption, fold->Pin(state)));
}

}  // namespace

QWidget* screenStates(std::string_view source) {
  Objects pieces{
      Row(look::GapCard, {TrackAt(0, "cat.track.start"), TrackAt(0.4f, "cat.track.half"), TrackAt(1, "cat.track.full"),
                          Width(kCell, labelled("cat.changing", NewChanging(BodyMuted, words::Fill(T("running.elapsed"), {12, 60}))))}),
      Stack(look::GapCard,
            {RowTop(look::GapCard, -1, {Options(false, State::Rest, "cat.rest"), Options(false, State::Hover, "cat.hover")}),
             RowTop(look::GapCard, -1, {Options(false, State::Focused, "cat.focus"), Options(true, State::Hover, "cat.open")})}),
  };
  if (!source.empty()) pieces.push_back(Own(Notice(T("link.failed"), T("link.failed.note"), source)));
  pieces.push_back(Empty(T("layer.empty")));
  pieces.push_back(Problem(T("problem.refused.title"), "", T("problem.refused.todo"), T("cat.sample.long"),
                           {NewButton(Kind::Primary, T("action.back"), look::Installed().Icon("arrowBack"))}));
  return Card(T("cat.states"), nullptr, pieces);
}

}  // namespace vantrel::gui::catalogue
