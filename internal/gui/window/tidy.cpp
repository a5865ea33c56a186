#include "internal/gui/window/tidy.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vantrel::gui::window {

TidyAction Tidy::Look(std::uint64_t allocated, TidyTime now, std::uint64_t inputs) {
  if (framed_) {
    // Use while the frame is pending does not cancel the release.
    if (now - *framed_ < kAfterFrame) return TidyAction::Nothing;
    framed_.reset();
    used_ = false;
    settling_ = true;
    return TidyAction::Release;
  }
  if (settling_) {
    // What the release itself moved is not use.
    settling_ = false;
    quiet_ = {Reading{now, allocated, inputs}};
    return TidyAction::Nothing;
  }
  Reading first = Since(now, allocated, inputs);
  // Work that nobody asked for (a caret, a clock) does not end being left alone.
  if (allocated - first.Allocated < kThreshold || inputs == first.Inputs) {
    if (used_ && now - first.At >= kQuiet) {
      framed_ = now;
      return TidyAction::Frame;
    }
    return TidyAction::Nothing;
  }
  used_ = true;
  quiet_ = {Reading{now, allocated, inputs}};
  return TidyAction::Nothing;
}

Reading Tidy::Since(TidyTime now, std::uint64_t allocated, std::uint64_t inputs) {
  quiet_.push_back(Reading{now, allocated, inputs});
  while (quiet_.size() > 2 && now - quiet_[1].At >= kQuiet) quiet_.pop_front();
  return quiet_.front();
}

void TidyClock::Tick() {
  switch (tidy.Look(allocated(), now(), inputs ? inputs() : 0)) {
    case TidyAction::Frame:
      frame();
      break;
    case TidyAction::Release:
      release();
      break;
    case TidyAction::Nothing:
      break;
  }
}

namespace {

// Counts what only a person does to the window.
class InputCount final : public QObject {
 public:
  explicit InputCount(QObject* parent) : QObject(parent) {}
  std::uint64_t Count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::TouchBegin: ++count_; break;
      default: break;
    }
    return false;
  }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace

void TidyWhenLeftAlone(QWidget& canvas, std::function<std::uint64_t()> allocated,
                       std::function<void()> release) {
  auto now = [] { return std::chrono::steady_clock::now(); };
  QPointer<InputCount> inputs = new InputCount(&canvas);
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(inputs);
  auto clock = std::make_shared<TidyClock>(TidyClock{
      .tidy = Tidy(Reading{now(), allocated()}),
      .allocated = std::move(allocated),
      .inputs = [inputs] { return inputs ? inputs->Count() : 0; },
      .now = now,
      // One pixel is enough for the toolkit to paint a frame of the window.
      .frame = [&canvas] { canvas.update(QRect(0, 0, 1, 1)); },
      .release = std::move(release),
  });
  auto* timer = new QTimer(&canvas);
  timer->setInterval(std::chrono::seconds(5));
  QObject::connect(timer, &QTimer::timeout, timer, [clock] { clock->Tick(); });
  timer->start();
}

}  // namespace vantrel::gui::window
