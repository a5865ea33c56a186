// The controller of the one main window: it keeps the page on show, the
// start form, the header links and their notice, and the run flow with the
// port that reaches vantrel: it starts a diagnosis from the form, keeps the
// running screen's clock, stops a run on request and puts the outcome in
// place. Everything here runs on the user interface thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/gui/beside/open_beside.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/flow.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/screens/links.hpp"
#include "internal/gui/screens/report.hpp"
#include "internal/gui/screens/running.hpp"
#include "internal/gui/screens/start.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/window/saving.hpp"
#include "internal/gui/window/tools_place.hpp"

namespace vantrel::gui::window {

class MainWindow {
 public:
  MainWindow(Frame& w, look::Resource icon, std::string version, bool software,
             std::shared_ptr<const flow::Port> port);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Enables Diagnose exactly when the form holds an address.
  void ready();
  // Puts `page` in the window with its header links wired to visit and its
  // tabs (may be null) showing `place`; a tab chosen later goes there.
  void show(QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs, int place);
  // The diagnose place's page, replacing the one before; shown now when
  // that place is, else kept until the user comes back. `focus` (may be
  // null) takes the keyboard focus whenever the page comes into view.
  void showDiagnosis(QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs,
                     QWidget* focus = nullptr);
  // Shows the place the user chose on the tabs.
  void goTo(int place);
  // The start page again, with the address box focused.
  void showStart();

  // Diagnose or Enter: begins a run of what the form holds, unless the
  // address is blank or a run is going.
  void diagnose();
  // Starts `run`: its context, the running screen and its clock, and the
  // port on a worker.
  void begin(const flow::Run& run);
  // The clock: the running screen shows the time taken.
  void tick();
  // Run `id` ended; a cancelled or older run's result is dropped.
  void finish(std::int64_t id, flow::Process process);
  // The report of the run that just finished goes on screen, opened at the
  // layer its verdict names.
  void showReport();
  // Run again: the request of the report shown, not what the form holds now.
  void again();
  // Cancel: stops the run and shows the form as it was typed.
  void cancel();
  // Back to the start form from a report or a problem.
  void back();
  // Stops the clock and the run's context; again does nothing more.
  void quiet();

  // Opens a header link's address in the desktop's browser.
  void visit(const std::string& address);
  // The notice under the link of `address` that its page did not open.
  void notVisited(const std::string& address);
  // The window closes: every run ends, and its worker is joined.
  void closed();

  // The menu of save forms under `anchor`, the report's Save report button.
  void saveMenu(QWidget* anchor);
  // The save dialog for `format` over the report on display.
  void saveAs(const request::Format& format);
  // The folder a new save dialog offers.
  std::string startFolder() const;
  // The open save dialog, or null.
  saveDialog* saving() const { return saving_.get(); }

  const screens::StartForm& form() const { return form_; }
  const ToolsPlace& tools() const { return tools_; }
  const flow::Flow& flow() const { return flow_; }
  const screens::RunningView& running() const { return running_; }
  // The report screen last put in place; null before the first report.
  const std::shared_ptr<screens::ReportView>& report() const { return report_; }
  QWidget* notice() const { return notice_; }
  QSettings& prefs() { return prefs_; }

  // How an address is opened (the desktop's opener on a worker), and the
  // clock; tests hand in their own.
  beside::Browse browse;
  std::function<base::SteadyTime()> now = [] { return std::chrono::steady_clock::now(); };
  // Whether a path names a regular file, for the save dialog.
  flow::Present present = window::present;

 private:
  struct OnScreen {
    QPointer<QWidget> page;
    std::vector<screens::Link> links;
    QPointer<parts::Tabs> tabs;
    QPointer<QWidget> focus;
  };

  Frame* w_;
  look::Resource icon_;
  std::string version_;
  flow::Flow flow_;
  std::shared_ptr<const flow::Port> port_;
  // Results come back through it; going with the window, it takes any
  // result still on its way along.
  QObject receiver_;
  beside::Runs runs_;
  beside::Wait wait_;
  ToolsPlace tools_;
  QSettings prefs_{"vantrel", "vantrel-gui"};
  std::vector<screens::Link> links_;
  QPointer<QWidget> notice_;
  QPointer<QWidget> menu_;
  std::shared_ptr<saveDialog> saving_;
  QPointer<QWidget> start_;
  screens::StartForm form_;
  std::optional<base::CancelScope> stop_;
  std::unique_ptr<QTimer> clock_;
  screens::RunningView running_;
  std::shared_ptr<screens::ReportView> report_;
  int place_ = screens::PlaceDiagnose;
  OnScreen diagnosis_;
};

std::unique_ptr<MainWindow> NewWindow(Frame& w, look::Resource icon, std::string version, bool software,
                                      std::shared_ptr<const flow::Port> port);

// Where a pop-up holding `content` sits under `anchor`: its right edge under
// the anchor's right edge, 4 units below it, in window coordinates.
QPoint under(const QWidget& anchor, const QWidget& content);

}  // namespace vantrel::gui::window
