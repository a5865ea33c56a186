/*
 * Builds the problem screen from a header and one problem block, and hands out the root widget
 * along with the controls its caller needs to reach.
 */
#include "internal/gui/screens/trouble.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/screens/narrow.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

TroubleScreen Trouble(const look::Resource& icon, const std::string& version, const flow::Sentences& said) {
  TroubleScreen trouble;
  TroubleView& view = trouble.View;
  // Made before the block, which shows it as its action while the view keeps the pointer.
  view.Back = parts::NewButton(parts::Kind::Primary, words::T("action.back"), look::Installed().Icon("arrowBack"));
  QWidget* problem = parts::Problem(said.Title, said.What, said.Todo, said.Printed, {view.Back});
  Head h = head(icon, version, PlaceDiagnose);
  view.Links = std::move(h.Links);
  view.Tabs = h.Tabs;
  trouble.Screen = Narrow(h.Header, problem);
  return trouble;
}

}  // namespace vantrel::gui::screens
