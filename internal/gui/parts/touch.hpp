// Pointer and keyboard state shared by buttons and pressable rows, and the
// Qt glue that feeds it: hover is Qt's enter and leave (over the widget or
// anything inside it), focus comes from the keyboard only, and a disabled
// widget gets no presses, keys or focus from Qt.
#pragma once

#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace vantrel::gui::parts {

// The look a control shows.
enum class State { Rest = 0, Hover = 1, Press = 2, Focused = 3, Disabled = 4 };

// The flags behind a control's look. Every change calls `refresh`.
class touch {
 public:
  explicit touch(std::function<void()> refresh) : refresh_(std::move(refresh)) {}

  void SetHovered(bool on) { Set(hovered_, on); }
  void SetPressed(bool on) { Set(pressed_, on); }
  void SetFocused(bool on) { Set(focused_, on); }
  void SetDisabled(bool on) { Set(disabled_, on); }

  bool Pressed() const { return pressed_; }
  bool Disabled() const { return disabled_; }

  // The pinned state when there is one; else Disabled, Press, Hover,
  // Focused in that order of precedence; else Rest.
  State state() const;
  // For good: nothing unpins. Pinning Disabled also sets the flag.
  void pin(State s);

 private:
  void Set(bool& flag, bool on);

  std::function<void()> refresh_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool focused_ = false;
  bool disabled_ = false;
  std::optional<State> pinned_;
};

// Space, Return and the keypad's Enter press a focused control.
bool PressKey(const QKeyEvent& event);

// A widget of our own that keeps a `touch` from Qt's events. A tap is a
// left-button release inside the widget after a press on it, or a press
// key; a disabled widget never taps.
class Touchable : public QWidget {
 public:
  State Current() const { return touch_.state(); }
  bool Disabled() const { return touch_.Disabled(); }

 protected:
  explicit Touchable(QWidget* parent);

  void PinState(State s);

  // Redraws the widget in its new state.
  virtual void Refresh() = 0;
  // Runs only while enabled; `at` is absent for a key.
  virtual void Tapped(std::optional<QPointF> at) = 0;
  // Whether the widget took a key itself, before the press keys are tried.
  virtual bool Handled(QKeyEvent*) { return false; }

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Tap(std::optional<QPointF> at);

  touch touch_;
};

}  // namespace vantrel::gui::parts
