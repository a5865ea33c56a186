// The Tools place as the window shows it: a tool chosen, and its page
// holding a refusal or the answer read from a tool document.
#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/flow/tool_answer.hpp"
#include "internal/gui/screens/tools.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace flow = gui::flow;
namespace screens = gui::screens;

// --tool ID chosen; --refusal SENTENCE, or --answer FILE, a tool document
// as vantrel writes it, judged as the window judges it.
Shown Place(const Args& args) {
  screens::ToolsScreen screen = screens::Tools({}, "0.3.0");
  std::shared_ptr<screens::ToolsView> view(std::move(screen.View));
  view->List->Choose(args.Get("tool", "cert"));
  screens::ToolPage* page = view->Shown();
  std::string why;
  if (const std::string refusal = args.Get("refusal"); page != nullptr && !refusal.empty()) {
    page->ShowRefusal(refusal);
  }
  if (const std::string path = args.Get("answer"); page != nullptr && !path.empty()) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    flow::ToolAnswer answer = flow::readToolDocument(
        page->Tool.ID, text, "0.3.0",
        [](std::string title, std::string what, std::string todo) {
          return flow::Sentences{std::move(title), std::move(what), std::move(todo), ""};
        },
        "");
    if (answer.Document) page->ShowAnswer(*answer.Document);
    if (answer.Problem) why = answer.Problem->What;
  }
  return {std::unique_ptr<QWidget>(screen.Screen), {1240, 820}, [view, why] {
            std::vector<std::string> facts{fmt::format("chosen: {}", view->List->Chosen())};
            if (!why.empty()) facts.push_back("error: " + why);
            return facts;
          }};
}

const Registration kTools{
    {"tools", Place},
};

}  // namespace

}  // namespace vantrel::probe
