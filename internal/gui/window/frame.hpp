// The one top-level window: it holds one content object at its own size and
// tells its owner when it closes, by its close button, the window manager or
// an interrupt alike.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vantrel::gui::window {

class Frame : public QWidget {
 public:
  // The window manager is told this minimum; the content never gets less.
  static constexpr QSize kMinimum{1000, 640};

  Frame();

  // Puts `content` in place; the one before is hidden, not deleted: the
  // owner keeps the pages it reuses.
  void SetContent(QWidget* content);
  QWidget* Content() const { return content_; }
  void OnClose(std::function<void()> closed) { closed_ = std::move(closed); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> content_;
  std::function<void()> closed_;
};

}  // namespace vantrel::gui::window
