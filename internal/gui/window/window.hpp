// The controller of the one main window: it keeps the page on show, the
// start form, the header links and their notice, and the run flow with the
// port that reaches vantrel. Everything here runs on the user interface
// thread.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "internal/base/instant.hpp"
#include "internal/gui/beside/open_beside.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/flow.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/screens/links.hpp"
#include "internal/gui/screens/start.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/window/saving.hpp"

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
  // Puts `page` in the window with its header links wired to visit.
  void show(QWidget* page, std::vector<screens::Link> links, int place);
  // The diagnose place's page; shown now when that place is.
  void showDiagnosis(QWidget* page, std::vector<screens::Link> links);
  // The start page again, with the address box focused.
  void showStart();
  // Opens a header link's address in the desktop's browser.
  void visit(const std::string& address);
  // The notice under the link of `address` that its page did not open.
  void notVisited(const std::string& address);
  // The window closes: every run ends.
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
  QWidget* notice() const { return notice_; }
  QSettings& prefs() { return prefs_; }

  // How an address is opened; tests hand in their own.
  beside::Browse browse = beside::OpenBeside;
  // Whether a path names a regular file, for the save dialog.
  flow::Present present = window::present;

 private:
  struct OnScreen {
    QPointer<QWidget> page;
    std::vector<screens::Link> links;
  };

  Frame* w_;
  look::Resource icon_;
  std::string version_;
  flow::Flow flow_;
  std::shared_ptr<const flow::Port> port_;
  beside::Runs runs_;
  beside::Wait wait_;
  std::function<base::SteadyTime()> now_;
  QSettings prefs_{"vantrel", "vantrel-gui"};
  std::vector<screens::Link> links_;
  QPointer<QWidget> notice_;
  QPointer<QWidget> menu_;
  std::shared_ptr<saveDialog> saving_;
  QPointer<QWidget> start_;
  screens::StartForm form_;
  int place_ = screens::PlaceDiagnose;
  OnScreen diagnosis_;
  QPointer<QWidget> shown_;
};

std::unique_ptr<MainWindow> NewWindow(Frame& w, look::Resource icon, std::string version, bool software,
                                      std::shared_ptr<const flow::Port> port);

// Where a pop-up holding `content` sits under `anchor`: its right edge under
// the anchor's right edge, 4 units below it, in window coordinates.
QPoint under(const QWidget& anchor, const QWidget& content);

}  // namespace vantrel::gui::window
