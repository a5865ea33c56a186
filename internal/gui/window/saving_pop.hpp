// The modal pop-up of the save dialog: it covers the whole window, shaded,
// takes every pointer press and keeps the keyboard's Tab inside, hands
// Escape to its owner, and holds its content centred at the content's
// minimum size.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vantrel::gui::window {

class ModalPop final : public QWidget {
 public:
  // A hidden pop-up over `canvas` holding `content`.
  ModalPop(QWidget* canvas, QWidget* content);

  // Sizes the content to its minimum again and centres it.
  void Fit();

  // Runs on Escape anywhere inside while it shows.
  std::function<void()> OnEscape;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> canvas_;
  QWidget* content_;
};

}  // namespace vantrel::gui::window
