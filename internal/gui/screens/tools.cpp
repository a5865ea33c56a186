/*
 * Assembles the tools screen and keeps one page of it on display. Tools() first lets Groups() fill
 * both the list's groups and the page map, then builds the list, layers the pages in one container
 * and shows the first tool's page. From then on a choice in the list runs show(), while typing in
 * the search box filters the list by tool id.
 */
#include "internal/gui/screens/tools.hpp"

#include "internal/gui/flow/tool_answer.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/border.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::BodyMuted;
using parts::Border;
using parts::Column;
using parts::ColumnFill;
using parts::Inset;
using parts::Layers;
using parts::NewToolList;
using parts::Objects;
using parts::Para;
using parts::RowTop;
using parts::Stack;
using parts::Tall;
using parts::Text;
using parts::Title;
using parts::ToolGroup;
using parts::VScroll;
using parts::Width;
using words::T;

namespace spec = vantrel::tool::spec;

// One group per category, in catalogue order, and a page per tool.
std::vector<ToolGroup> Groups(ToolsView& view) {
  std::vector<ToolGroup> groups;
  for (const spec::Category& category : spec::Categories()) {
    // The reference stays valid for this pass, as groups grows again only when the next one
    // begins. A category without tools still gets a group.
    ToolGroup& group = groups.emplace_back(ToolGroup{words::Category(category.String()), {}});
    for (const spec::Tool& tool : spec::All()) {
      if (tool.Category != category) continue;
      const words::ToolWords& said = words::Tool(tool.ID);
      group.Tools.push_back({tool.ID, std::string(said.Title), std::string(said.Summary)});
      view.Pages[tool.ID] = toolPage(tool);
    }
  }
  return groups;
}

}  // namespace

void ToolsView::show(std::string_view tool) {
  const auto chosen = Pages.find(tool);
  // Leaving before anything is hidden keeps the current page in place when the tool is unknown.
  if (chosen == Pages.end()) return;
  for (const auto& [id, page] : Pages) {
    if (page.get() != chosen->second.get()) page->Object()->hide();
  }
  chosen->second->Object()->show();
  shown->Arrange();
  shown->updateGeometry();
}

ToolPage* ToolsView::Shown() const {
  const auto page = Pages.find(List->Chosen());
  return page == Pages.end() ? nullptr : page->second.get();
}

ToolsScreen Tools(const look::Resource& icon, const std::string& version) {
  // The view sits on the heap so that its address survives the return of the screen; the callbacks
  // below hold a reference to it.
  ToolsScreen screen{nullptr, std::make_unique<ToolsView>()};
  ToolsView& view = *screen.View;
  const std::vector<ToolGroup> groups = Groups(view);
  // Taken in the order of All(), not of the groups, and needs a catalogue with at least one tool.
  const std::string first = spec::All().front().ID;
  view.List = NewToolList("", T("tools.search"), T("tools.nomatch"), groups, first);
  view.List->OnChosen = [&view](const std::string& id) { view.show(id); };
  QObject::connect(view.List->Search, &QLineEdit::textChanged, view.List, [&view](const QString& typed) {
    const std::string query = typed.toStdString();
    view.List->Filter([&query](std::string_view id) { return flow::Matches(id, query); });
  });

  Objects pages;
  for (const auto& [id, page] : view.Pages) pages.push_back(page->Object());
  view.shown = Layers(pages);
  // Needs Pages and shown to be set. The list got its first choice before its callback was
  // assigned, so the first page is put up here.
  view.show(first);

  QWidget* intro = Column(look::PageWidth,
                          Inset(look::InsetPage, look::InsetPage, look::InsetPage, look::GapCard,
                                Stack(look::GapRow, {Text(Title, T("tools.title")),
                                                     Para(BodyMuted, T("tools.lead"))})));
  QWidget* list = Width(look::RailWidth, VScroll(Inset(0, 0, 0, look::InsetPage, view.List)));
  QWidget* body = ColumnFill(look::PageWidth,
                             Inset(look::InsetPage, 0, 0, 0,
                                   RowTop(look::GapCard, 1, {Tall(list), Tall(view.shown)})));
  Head header = head(icon, version, PlaceTools);
  screen.Screen = Border(header.Header, Border(intro, body, nullptr), nullptr);
  static_cast<Headed&>(view) = std::move(header);
  return screen;
}

}  // namespace vantrel::gui::screens
