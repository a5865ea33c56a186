/*
 * Turns Qt's pointer, focus, key and enable events into flags and picks one look from them. The
 * widget's event handlers set the flags on its touch member, which calls back into Refresh when a
 * flag really changes. Mouse releases and press keys both end in Tap, which drops them while the
 * disabled flag is set. Disabling goes through Qt first, and changeEvent then brings the flag in
 * line.
 */
#include "internal/gui/parts/touch.hpp"

#include <QEnterEvent>
#include <QMouseEvent>

namespace vantrel::gui::parts {

State touch::state() const {
  if (pinned_) return *pinned_;
  if (disabled_) return State::Disabled;
  if (pressed_) return State::Press;
  if (hovered_) return State::Hover;
  if (focused_) return State::Focused;
  return State::Rest;
}

void touch::pin(State s) {
  pinned_ = s;
  if (s == State::Disabled) disabled_ = true;
  // Unlike Set, this refreshes even when the look stays the same.
  refresh_();
}

void touch::Set(bool& flag, bool on) {
  if (flag == on) return;
  flag = on;
  refresh_();
}

bool PressKey(const QKeyEvent& event) {
  const int key = event.key();
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

Touchable::Touchable(QWidget* parent) : QWidget(parent), touch_([this] { Refresh(); }) {
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

void Touchable::PinState(State s) {
  // Qt must refuse presses, keys and focus as the flag does.
  if (s == State::Disabled) setEnabled(false);
  // setEnabled runs changeEvent at once, so the disabled flag is already set here. The pin then
  // holds the look even if the widget is enabled again later.
  touch_.pin(s);
}

void Touchable::Tap(std::optional<QPointF> at) {
  if (touch_.Disabled()) return;
  Tapped(at);
}

void Touchable::enterEvent(QEnterEvent*) { touch_.SetHovered(true); }

void Touchable::leaveEvent(QEvent*) { touch_.SetHovered(false); }

void Touchable::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  touch_.SetPressed(true);
}

void Touchable::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  // Read before the flag is cleared, so a release without a press here, or after disabling ended
  // the press, does not tap. Clearing it before Tap means Tapped runs with the press already over.
  const bool was = touch_.Pressed();
  touch_.SetPressed(false);
  if (was && rect().contains(event->position().toPoint())) Tap(event->position());
}

void Touchable::focusInEvent(QFocusEvent*) { touch_.SetFocused(true); }

void Touchable::focusOutEvent(QFocusEvent*) { touch_.SetFocused(false); }

void Touchable::keyPressEvent(QKeyEvent* event) {
  if (Handled(event)) return;
  if (!PressKey(*event)) return event->ignore();
  // A held key would otherwise tap again at every repeat.
  if (!event->isAutoRepeat()) Tap(std::nullopt);
}

void Touchable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  const bool disabled = !isEnabled();
  setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
  // Qt sends a disabled widget no release, so a press it held ends here.
  if (disabled) touch_.SetPressed(false);
  touch_.SetDisabled(disabled);
}

}  // namespace vantrel::gui::parts
