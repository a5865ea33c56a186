// The window's side of saving: the menu under Save report and the dialog
// it opens.
#include "internal/gui/flow/save_name.hpp"
#include "internal/gui/window/saving_menu.hpp"
#include "internal/gui/window/window.hpp"

namespace vantrel::gui::window {

void MainWindow::saveMenu(QWidget* anchor) {
  if (menu_) menu_->deleteLater();
  menu_ = SaveMenu(w_, anchor, [this](const request::Format& format) { saveAs(format); });
}

void MainWindow::saveAs(const request::Format& format) {
  const flow::Outcome& outcome = flow_.Outcome();
  // The focus goes back where the dialog came from.
  SaveHost host{w_, port_, wait_, present, &prefs_, [this] {
                  saving_.reset();
                  if (report_ && report_->Save->isVisible())
                    report_->Save->setFocus(Qt::OtherFocusReason);
                }};
  saving_ = OpenSaveDialog(
      std::move(host), format, startFolder(),
      flow::SuggestedName(outcome.Report.Target, format.Ending, flow_.BeganAt()), outcome.Document);
}

std::string MainWindow::startFolder() const { return window::startFolder(prefs_); }

}  // namespace vantrel::gui::window
