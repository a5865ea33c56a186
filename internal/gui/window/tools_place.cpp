/*
 * Carries a tool request from a page's Run button to its answer. A tap files a run record under
 * the tool's identifier and hands the request to the wait function, whose callback brings the
 * answer back to the same page. The map of runs is the shared state: a tool with a record there
 * cannot start again, and an answer counts only while its own record is still filed. Starting,
 * answering and clearing each decide anew whether Run is enabled.
 */
#include "internal/gui/window/tools_place.hpp"

#include "internal/gui/flow/tool_answer.hpp"
#include "internal/gui/flow/tool_request.hpp"

namespace vantrel::gui::window {

using screens::ToolPage;

ToolsPlace::ToolsPlace(look::Resource icon, std::string version, std::shared_ptr<const flow::Port> port,
                       beside::Wait wait, Show show)
    : icon_(icon),
      version_(std::move(version)),
      port_(std::move(port)),
      wait_(std::move(wait)),
      show_(std::move(show)) {}

void ToolsPlace::showTools() {
  if (!view_) buildTools();
  show_(page_, view_->Links, view_->Tabs);
  if (ToolPage* shown = view_->Shown(); shown != nullptr && shown->First() != nullptr) {
    shown->First()->setFocus();
  }
}

void ToolsPlace::closed() {
  for (const auto& [tool, run] : runs_) run->stop();
  runs_.clear();
}

void ToolsPlace::buildTools() {
  screens::ToolsScreen built = screens::Tools(icon_, version_);
  page_ = built.Screen;
  view_ = std::move(built.View);
  runs_.clear();
  for (const auto& [tool, page] : view_->Pages) {
    ToolPage& p = *page;
    p.Run->OnTapped = [this, &p] { runTool(p); };
    p.Clear->OnTapped = [this, &p] { clearTool(p); };
    p.OnEdited = [this, &p] { toolReady(p); };
    toolReady(p);
  }
}

void ToolsPlace::toolReady(ToolPage& page) {
  // An edit during a run comes through here too, and the filed record keeps Run disabled however
  // ready the page is.
  page.Run->setEnabled(page.Ready() && !runs_.contains(page.Tool.ID));
  page.Run->update();
}

void ToolsPlace::runTool(ToolPage& page) {
  const std::string& tool = page.Tool.ID;
  // OnTapped can be called directly, past a disabled button, so both conditions are checked again.
  if (!page.Ready() || runs_.contains(tool)) return;
  auto run = std::make_shared<toolRun>(toolRun{base::WithTimeout(base::Context::Background(), flow::ToolLimit)});
  // Filed before the wait starts, so that even an immediate answer finds its record.
  runs_[tool] = run;
  page.ShowRunning();
  toolReady(page);
  // The answer may come after this controller is gone, when the window
  // closed with the run still going.
  std::weak_ptr<toolRun> known = run;
  wait_(run->scope.ctx(), port_, flow::ToolArgs(tool), flow::ToolInput(tool, page.Request()),
        [this, &page, known](flow::Process process) {
          // runs_ holds the lasting reference, so after Clear or closing lock() gives null and
          // neither the page nor this object is touched.
          if (std::shared_ptr<toolRun> run = known.lock()) toolAnswered(page, run, std::move(process));
        });
}

void ToolsPlace::toolAnswered(ToolPage& page, const std::shared_ptr<toolRun>& run, flow::Process process) {
  const auto filed = runs_.find(page.Tool.ID);
  if (filed == runs_.end() || filed->second != run) return;
  run->stop();
  runs_.erase(filed);
  const flow::ToolAnswer answer = flow::JudgeTool(page.Tool.ID, version_, process);
  // The first part that is present decides what is drawn. A cancelled run has none of them and
  // returns the page to its ready text.
  if (answer.Document) {
    page.ShowAnswer(*answer.Document);
  } else if (!answer.Refusal.empty()) {
    page.ShowRefusal(answer.Refusal);
  } else if (answer.Problem) {
    page.ShowProblem(answer.Problem->Title, answer.Problem->What, answer.Problem->Todo,
                     answer.Problem->Printed);
  } else {
    page.ShowReady();
  }
  toolReady(page);
}

void ToolsPlace::clearTool(ToolPage& page) {
  if (const auto filed = runs_.find(page.Tool.ID); filed != runs_.end()) {
    filed->second->stop();
    runs_.erase(filed);
  }
  page.ClearInputs();
  page.ShowReady();
  toolReady(page);
}

}  // namespace vantrel::gui::window
