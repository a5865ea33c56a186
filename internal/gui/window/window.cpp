#include "internal/gui/window/window.hpp"

namespace vantrel::gui::window {

MainWindow::MainWindow(Frame& w, std::string version, bool)
    : w_(&w), version_(std::move(version)), start_(new QWidget) {}

void MainWindow::ShowStart() { Show(start_); }

void MainWindow::Show(QWidget* page) {
  if (shown_ && shown_ != start_ && shown_ != page) shown_->deleteLater();
  shown_ = page;
  w_->SetContent(page);
}

std::unique_ptr<MainWindow> NewWindow(Frame& w, std::string version, bool software) {
  return std::make_unique<MainWindow>(w, std::move(version), software);
}

QPoint Under(const QWidget& anchor, const QWidget& content) {
  QPoint at = anchor.mapTo(anchor.window(), QPoint(0, 0));
  return QPoint(at.x() + anchor.width() - content.minimumSizeHint().width(), at.y() + anchor.height() + 4);
}

}  // namespace vantrel::gui::window
