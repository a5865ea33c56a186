#include "internal/gui/window/frame.hpp"

#include <QCloseEvent>
#include <QResizeEvent>

namespace vantrel::gui::window {

Frame::Frame() { setMinimumSize(kMinimum); }

void Frame::SetContent(QWidget* content) {
  if (content_ == content) return;
  if (content_) content_->hide();
  content_ = content;
  if (!content) return;
  content->setParent(this);
  content->setGeometry(QRect(QPoint(0, 0), size().expandedTo(kMinimum)));
  content->show();
}

void Frame::resizeEvent(QResizeEvent* event) {
  if (content_) content_->setGeometry(QRect(QPoint(0, 0), event->size().expandedTo(kMinimum)));
}

void Frame::closeEvent(QCloseEvent* event) {
  if (closed_) closed_();
  event->accept();
}

}  // namespace vantrel::gui::window
