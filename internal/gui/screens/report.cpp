/*
 * Assembles the report screen and switches its layer pages. Report fills a shared ReportView with
 * the buttons, the rail and the first page, then lays out the header, the verdict block and the
 * rail beside the page holder. A choice on the rail calls show, which moves the old page to the
 * hidden shelf and puts the chosen one in the holder. The buttons must exist before Upper places
 * them, and the rail and holder before Lower does.
 */
#include "internal/gui/screens/report.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/border.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/parts/verdict.hpp"
#include "internal/gui/screens/layer_page.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::Border;
using parts::CaptionStrong;
using parts::Clip;
using parts::Column;
using parts::ColumnFill;
using parts::Inset;
using parts::Kind;
using parts::Layers;
using parts::Middle;
using parts::NewButton;
using parts::NewRail;
using parts::Row;
using parts::RowGrow;
using parts::RowTop;
using parts::Stack;
using parts::Text;
using parts::Title;
using parts::Verdict;
using words::T;

void Buttons(ReportView& view) {
  const look::Ours& theme = look::Installed();
  view.New = NewButton(Kind::Quiet, T("action.new"), theme.Icon("arrowBack"));
  view.Save = NewButton(Kind::Secondary, T("action.save"), theme.Icon("documentSave"));
  view.Again = NewButton(Kind::Primary, T("action.again"), theme.Icon("viewRefresh"));
}

QWidget* Upper(const ReportView& view) {
  QWidget* title = RowGrow(look::GapCard, 0,
                           {Middle(Stack(look::GapTight, {Text(CaptionStrong, T("report.for")),
                                                          Clip(Title, view.report.Target)})),
                            Middle(Row(look::GapButtons, {view.New, view.Save, view.Again}))});
  return Column(look::PageWidth, Inset(look::InsetPage, look::InsetPage, look::InsetPage, look::GapCard,
                                       Stack(look::GapCard, {title, Verdict(view.report)})));
}

// The rail and the page beside it, each as high as the part and scrolling
// on its own.
QWidget* Lower(const ReportView& view) {
  QWidget* rail = Tall(Width(look::RailWidth, VScroll(Inset(0, 0, 0, look::InsetPage, view.rail))));
  return ColumnFill(look::PageWidth,
                    Inset(look::InsetPage, 0, 0, 0, RowTop(look::GapCard, 1, {rail, Tall(view.shown)})));
}

}  // namespace

void ReportView::show(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= report.Layers.size()) return;
  // Pages leaving the display get a new parent instead of being deleted, which keeps their state,
  // such as the scroll position.
  for (auto& [i, page] : pages) {
    if (i != index && page && page->parentWidget() == shown) page->setParent(shelf);
  }
  QPointer<QWidget>& page = pages[index];
  // Null on the first visit, and also if the widget was deleted meanwhile, since a QPointer clears
  // itself.
  if (!page) page = layerPage(report.Layers[index], -1);
  // Choosing the layer already on display skips the move and only arranges it again.
  if (page->parentWidget() != shown) {
    shown->Add(page);
    page->show();  // it left the shelf hidden
  }
  shown->Arrange();
  shown->update();
}

ReportScreen Report(const look::Resource& icon, const model::Report& report, int selected, int open) {
  auto view = std::make_shared<ReportView>();
  view->report = report;
  Buttons(*view);
  view->rail = NewRail(T("layers.head"), report.Layers, selected);
  // The callback holds a share of the view, so the view lives on with the rail even if the caller
  // drops its own share.
  view->rail->OnChosen = [view](int i) { view->show(i); };
  view->shown = Layers({});
  // A selection outside the layers leaves the holder empty until the rail chooses one.
  if (selected >= 0 && static_cast<std::size_t>(selected) < report.Layers.size()) {
    view->pages[selected] = layerPage(report.Layers[selected], open);
    view->shown->Add(view->pages[selected]);
  }

  Head top = head(icon, report.Version, PlaceDiagnose);
  QWidget* screen = Border(top.Header, Border(Upper(*view), Lower(*view), nullptr), nullptr);
  static_cast<Headed&>(*view) = std::move(top);
  // As a child of the screen, the shelf is deleted with it, and so are the pages parked there.
  view->shelf = new QWidget(screen);
  view->shelf->hide();
  return ReportScreen{screen, view};
}

}  // namespace vantrel::gui::screens
