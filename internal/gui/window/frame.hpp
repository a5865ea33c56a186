// The one top-level window: it holds one content object at its own size and
// tells its owner when it closes, by its close button, the window manager or
// an interrupt alike.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace vantrel::gui::window {

// Where a window goes on a screen whose free area is `available`, the
// window manager's frame adding `frame` around it: `wanted` and `least`
// (its minimum) made no larger than what fits, and the framed window
// centred in that area.
struct Placed {
  QRect Client;
  QSize Least;
};
Placed PlaceOn(QSize wanted, QSize least, QRect available, QMargins frame);

class Frame : public QWidget {
 public:
  // The window manager is told this minimum where the screen has room for
  // it; the content never gets less than the window's minimum.
  static constexpr QSize kMinimum{1000, 640};

  Frame();

  // Puts `content` in place; the one before is hidden, not deleted: the
  // owner keeps the pages it reuses.
  void SetContent(QWidget* content);
  QWidget* Content() const { return content_; }
  void OnClose(std::function<void()> closed) { closed_ = std::move(closed); }

  // Sizes the window to `wanted`, or to what its screen has room for, and
  // centres it there; again once the window manager's frame is known.
  void Centre(QSize wanted);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void place();

  QPointer<QWidget> content_;
  std::function<void()> closed_;
  QSize wanted_;
  QMargins framed_;
};

}  // namespace vantrel::gui::window
