// A cancellation tree in the manner of Go's context package. A child ends
// when it is cancelled, when its deadline passes, or when its parent ends.
// The deadline is on the steady clock; it is the one clock logic may consult.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"

namespace vantrel::base {

using SteadyTime = std::chrono::steady_clock::time_point;

// The sentinels of Err.
extern const Error Canceled;          // "context canceled"
extern const Error DeadlineExceeded;  // "context deadline exceeded"

class Context {
 public:
  // Never done and without deadline.
  static Context Background();

  // True once cancelled or once the deadline has passed. Thread-safe.
  bool Done() const;
  // No error while running; Canceled or DeadlineExceeded once done.
  Error Err() const;
  std::optional<SteadyTime> Deadline() const;
  // Time left before the deadline (never negative); nullopt without one.
  std::optional<Duration> Remaining() const;
  // A descriptor that becomes readable when the context is cancelled
  // (including through a parent). A deadline does not make it readable:
  // poll() it with Remaining() as the timeout. Made on first use; -1 when
  // no descriptor could be had (poll() then ignores it).
  int WakeFd() const;
  // Waits up to d, returning early when the context ends. True when done.
  bool WaitFor(Duration d) const;

  struct State;
  explicit Context(std::shared_ptr<State> s) : state_(std::move(s)) {}
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

// Owns a child context and cancels it when released (or when Cancel is
// called, from any thread).
class CancelScope {
 public:
  CancelScope() = default;
  explicit CancelScope(Context ctx) : ctx_(std::move(ctx)) {}
  CancelScope(CancelScope&& other) noexcept;
  CancelScope& operator=(CancelScope&& other) noexcept;
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;
  ~CancelScope();

  const Context& ctx() const { return *ctx_; }
  void Cancel() const;
  // A copyable function that cancels the same context (for another thread).
  std::function<void()> Canceller() const;

 private:
  std::optional<Context> ctx_;
};

CancelScope WithCancel(const Context& parent);
// The child's deadline is the earlier of `deadline` and the parent's.
CancelScope WithDeadline(const Context& parent, SteadyTime deadline);
CancelScope WithTimeout(const Context& parent, Duration timeout);

}  // namespace vantrel::base
