// The rail over a report's layers, the window's tabs and the tool list
// filtered by a query, as the window makes them.
#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/words/words.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace model = gui::model;
namespace parts = gui::parts;
namespace spec = tool::spec;
namespace words = gui::words;

// The report's layers; none, and the reason in `why`, when it cannot be read.
std::vector<model::Layer> ReadLayers(const std::string& path, std::string& why) {
  // A path that cannot be opened leaves the text empty and raises no error here, so the outcome is
  // whatever Decode makes of empty text.
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  auto report = model::Decode(text);
  if (!report) {
    why = report.error().Message();
    return {};
  }
  return report->Layers;
}

Shown Rail(const Args& args) {
  std::string why;
  // ReadLayers fills `why` while the rail is being built, so the lambda that copies `why` has to
  // be created after this line.
  parts::Rail* rail = parts::NewRail("Layers", ReadLayers(args.Get("report"), why), 5);
  // The returned Shown owns the rail and the lambda keeps a bare pointer to it, so Facts may only
  // run while Part is alive. The choice is read at that moment, not now.
  return {std::unique_ptr<QWidget>(rail), {}, [rail, why] {
            std::vector<std::string> facts{fmt::format("chosen: {}", rail->Chosen())};
            if (!why.empty()) facts.push_back("error: " + why);
            return facts;
          }};
}

Shown Tabs(const Args&) {
  parts::Tabs* tabs = parts::NewTabs({"Diagnose", "Tools"}, 1);
  return {std::unique_ptr<QWidget>(tabs), {}, [tabs] {
            return std::vector<std::string>{fmt::format("chosen: {}", tabs->Chosen())};
          }};
}

// The catalogue's tools under their categories, in the catalogue's order.
std::vector<parts::ToolGroup> Groups() {
  // Goes through the whole tool list once for each category, which keeps the tools of a group in
  // the order of spec::All(). A category that no tool belongs to still yields a group, with an
  // empty tool list.
  std::vector<parts::ToolGroup> groups;
  for (const spec::Category& category : spec::Categories()) {
    parts::ToolGroup group{words::Category(category.String()), {}};
    for (const spec::Tool& tool : spec::All()) {
      if (tool.Category != category) continue;
      const words::ToolWords& w = words::Tool(tool.ID);
      group.Tools.push_back({tool.ID, std::string(w.Title), std::string(w.Summary)});
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

Shown ToolList(const Args& args) {
  parts::ToolList* list = parts::NewToolList("", words::T("tools.search"), words::T("tools.nomatch"),
                                             Groups(), "");
  const std::string query = args.Get("filter");
  list->Search->setText(QString::fromStdString(query));
  // The query is captured by value because the list may call the predicate after this function has
  // returned. An id that Find does not know counts as no match, and that test comes first so a
  // null tool is never used.
  list->Filter([query](std::string_view id) {
    const spec::Tool* tool = spec::Find(id);
    return tool != nullptr && tool->Match(query);
  });
  return {std::unique_ptr<QWidget>(list), {}, [list] {
            std::vector<std::string> facts;
            // Goes over the full catalogue, not the filtered list, so tools that the query hides
            // get a line too.
            for (const spec::Tool& tool : spec::All()) {
              facts.push_back(fmt::format("showing {}: {}", tool.ID, list->Showing(tool.ID)));
            }
            return facts;
          }};
}

const Registration kChoosers{
    {"rail", Rail},
    {"tabs", Tabs},
    {"toollist", ToolList},
};

}  // namespace

}  // namespace vantrel::probe
