// The controller of the Tools place: it builds the place the first time it
// is shown, keeps each page's Run enabled only when the page can be sent,
// runs a tool through vantrel with a deadline, and drops answers that come
// for a run no longer wanted. Everything here runs on the user-interface
// thread.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/screens/links.hpp"
#include "internal/gui/screens/tools.hpp"

namespace vantrel::gui::window {

// One run of a tool, known by this record itself: two runs of one tool are
// never the same record.
struct toolRun {
  base::CancelScope scope;
  // Ends the run's deadline context; the port then ends the process.
  void stop() const { scope.Cancel(); }
};

class ToolsPlace {
 public:
  // Puts the place's object, links and tabs in the window as the Tools place.
  using Show = std::function<void(QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs)>;

  ToolsPlace(look::Resource icon, std::string version, std::shared_ptr<const flow::Port> port,
             beside::Wait wait, Show show);

  // Builds the place when it has not been, shows it and focuses the first
  // box of the page on display.
  void showTools();
  // The window closes: every run is stopped and forgotten.
  void closed();

  // None until the place was first shown.
  screens::ToolsView* View() const { return view_.get(); }

 private:
  void buildTools();
  void toolReady(screens::ToolPage& page);
  void runTool(screens::ToolPage& page);
  void toolAnswered(screens::ToolPage& page, const std::shared_ptr<toolRun>& run, flow::Process process);
  void clearTool(screens::ToolPage& page);

  look::Resource icon_;
  std::string version_;
  std::shared_ptr<const flow::Port> port_;
  beside::Wait wait_;
  Show show_;
  QWidget* page_ = nullptr;
  std::unique_ptr<screens::ToolsView> view_;
  // The run in progress of each tool, by identifier.
  std::map<std::string, std::shared_ptr<toolRun>> runs_;
};

}  // namespace vantrel::gui::window
