// Gives freed memory back to the system once the window has been left alone:
// after a span of use, when for 70 s allocations stay under 2 MiB or nobody
// touches the window (a blinking caret allocates as it draws, but is not
// use), one frame is painted (so the toolkit drops what painting holds) and
// 12 s later the freed heap is released. Nothing more happens until the next
// span of use.
#pragma once

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace vantrel::gui::window {

using TidyTime = std::chrono::steady_clock::time_point;

struct Reading {
  TidyTime At;
  std::uint64_t Allocated = 0;  // bytes allocated since start; only grows
  std::uint64_t Inputs = 0;     // keys, presses and wheel turns since start
};

enum class TidyAction { Nothing, Frame, Release };

class Tidy {
 public:
  static constexpr std::uint64_t kThreshold = 2 * 1024 * 1024;
  static constexpr std::chrono::seconds kQuiet{70};
  static constexpr std::chrono::seconds kAfterFrame{12};

  // Start-up counts as use, so the first quiet span leads to a release.
  explicit Tidy(Reading first) : quiet_{first} {}

  TidyAction Look(std::uint64_t allocated, TidyTime now, std::uint64_t inputs);
  // Records a reading and gives the one to compare against: the newest at
  // least kQuiet old, or the oldest kept when none is that old.
  Reading Since(TidyTime now, std::uint64_t allocated, std::uint64_t inputs = 0);

 private:
  std::deque<Reading> quiet_;
  bool used_ = true;
  std::optional<TidyTime> framed_;
  bool settling_ = false;
};

// One look of the tidy per beat, acting on its answer.
struct TidyClock {
  Tidy tidy;
  std::function<std::uint64_t()> allocated;
  std::function<std::uint64_t()> inputs;
  std::function<TidyTime()> now;
  std::function<void()> frame;
  std::function<void()> release;

  void Tick();
};

// Starts the tidy over the window's canvas: a 5 s timer, so an idle window
// is woken only for a look and never repainted by it. `allocated` gives the
// running total of bytes allocated; `release` hands freed memory back. The
// user's keys, presses and wheel turns are counted over the application.
void TidyWhenLeftAlone(QWidget& canvas, std::function<std::uint64_t()> allocated,
                       std::function<void()> release);

}  // namespace vantrel::gui::window
