#include "internal/gui/window/frame.hpp"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace vantrel::gui::window {

Placed PlaceOn(QSize wanted, QSize least, QRect available, QMargins frame) {
  const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  const QSize client = wanted.boundedTo(room);
  QRect framed(QPoint(0, 0), client.grownBy(frame));
  framed.moveCenter(available.center());
  return Placed{QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), client),
                least.boundedTo(room)};
}

Frame::Frame() { setMinimumSize(kMinimum); }

void Frame::SetContent(QWidget* content) {
  if (content_ == content) return;
  if (content_) content_->hide();
  content_ = content;
  if (!content) return;
  content->setParent(this);
  content->setGeometry(QRect(QPoint(0, 0), size().expandedTo(minimumSize())));
  content->show();
}

void Frame::Centre(QSize wanted) {
  wanted_ = wanted;
  place();
}

void Frame::place() {
  QScreen* screen = this->screen();
  if (screen == nullptr || wanted_.isEmpty()) return;
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  framed_ = frame;
  const Placed placed = PlaceOn(wanted_, kMinimum, screen->availableGeometry(), frame);
  setMinimumSize(placed.Least);
  // The toolkit hands the window manager this position for the frame's
  // corner (north-west gravity), so the frame's corner is what is given.
  setGeometry(QRect(placed.Client.topLeft() - QPoint(frame.left(), frame.top()), placed.Client.size()));
}

void Frame::resizeEvent(QResizeEvent* event) {
  if (content_) content_->setGeometry(QRect(QPoint(0, 0), event->size().expandedTo(minimumSize())));
}

bool Frame::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The window manager's frame is known only some time after it framed the
  // window; whichever of these comes first after that places it again.
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
      if (windowHandle() != nullptr && windowHandle()->frameMargins() != framed_) place();
      break;
    default:
      break;
  }
  return handled;
}

void Frame::closeEvent(QCloseEvent* event) {
  if (closed_) closed_();
  event->accept();
}

}  // namespace vantrel::gui::window
