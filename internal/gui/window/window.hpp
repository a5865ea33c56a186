// The controller of the one main window: it keeps the page on show, the
// start form and the header links.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <memory>
#include <string>

#include "internal/gui/beside/open_beside.hpp"
#include "internal/gui/window/frame.hpp"

namespace vantrel::gui::window {

class MainWindow {
 public:
  MainWindow(Frame& w, std::string version, bool software);

  // Puts the start page in place and gives the address box the focus.
  void ShowStart();
  // Puts `page` in the window; a page other than the start page is dropped
  // when the next one replaces it.
  void Show(QWidget* page);

  QSettings& Prefs() { return prefs_; }

 private:
  Frame* w_;
  std::string version_;
  QSettings prefs_{"vantrel", "vantrel-gui"};
  beside::Browse browse_ = beside::OpenBeside;
  QPointer<QWidget> start_;
  QPointer<QWidget> shown_;
};

std::unique_ptr<MainWindow> NewWindow(Frame& w, std::string version, bool software);

// Where a pop-up holding `content` sits under `anchor`: right edges aligned,
// 4 units below it, in the anchor's window's coordinates.
QPoint Under(const QWidget& anchor, const QWidget& content);

}  // namespace vantrel::gui::window
