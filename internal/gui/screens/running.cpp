/*
 * Builds the screen for a run in progress and updates it in place. Running creates the controls,
 * lays them out in one card and returns pointers to them in a view, through which Show later
 * changes the time and the track.
 */
#include "internal/gui/screens/running.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/screens/narrow.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

void RunningView::Show(std::string_view text, float share, bool bounded) const {
  time->Set(text);
  track->SetShare(share);
  // The two are equal just when the track is in the wrong state: hidden though bounded, or shown
  // though unbounded. A repeated call with the same flag therefore leaves its visibility alone.
  if (track->isHidden() == bounded) parts::setShown(track, bounded);
}

RunningScreen Running(const look::Resource& icon, const std::string& version, std::string_view target) {
  using namespace parts;
  using words::T;
  RunningScreen running;
  RunningView& view = running.View;
  view.Cancel = NewButton(Kind::Secondary, T("action.cancel"), look::Installed().Icon("cancel"));
  view.time = NewChanging(BodyMuted, "");
  view.track = NewTrack();

  QWidget* card = Card("", nullptr,
                       {Stack(4, {Text(CaptionStrong, T("running.title")), Clip(Title, target)}),
                        Para(BodyMuted, T("running.layers")), view.track,
                        RowGrow(12, 0, {Middle(view.time), view.Cancel}), Para(CaptionMuted, T("running.note"))});
  Head h = head(icon, version, PlaceDiagnose);
  view.Links = std::move(h.Links);
  view.Tabs = h.Tabs;
  running.Screen = Narrow(h.Header, card);
  return running;
}

}  // namespace vantrel::gui::screens
