/*
 * Builds a tree of shared states in which cancelling is pushed down and deadlines are read from
 * the clock. NewChild links a state to its parent, and End records the reason, wakes waiters and
 * the descriptor, then recurses into the children. No timer runs: a passed deadline leaves err
 * empty until End is called, so Done, Err and WaitFor look at the clock themselves. A child takes
 * over the earlier deadline at creation, so expiry needs no message from the parent.
 */
#include "internal/base/context.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vantrel::base {

const Error Canceled = Error::New("context canceled");
const Error DeadlineExceeded = Error::New("context deadline exceeded");

struct Context::State {
  bool can_end = true;  // false only for Background
  std::shared_ptr<State> parent;  // null below Background
  std::optional<SteadyTime> deadline;

  // Mirrors err so that Done can test for cancellation without taking mu.
  std::atomic<bool> ended{false};
  mutable std::mutex mu;
  std::condition_variable cv;
  Error err;  // set once, under mu
  // Weak, because a child owns its parent through `parent`; strong links both ways would keep the
  // pair alive forever.
  std::vector<std::weak_ptr<State>> children;
  int wake_fd = -1;  // made on first use

  ~State() {
    if (wake_fd >= 0) ::close(wake_fd);
  }

  bool DeadlinePassed() const { return deadline && std::chrono::steady_clock::now() >= *deadline; }

  // Callers hold mu, which guards wake_fd.
  void Signal() {
    if (wake_fd < 0) return;
    const std::uint64_t one = 1;
    // The counter cannot overflow with one write, so this cannot block or fail.
    (void)!::write(wake_fd, &one, sizeof one);
  }
};

namespace {

using State = Context::State;

// Ends `s` and everything below it. A deadline that has already passed
// wins over the reason given, as it would have ended the context first.
void End(const std::shared_ptr<State>& s, const Error& reason) {
  std::vector<std::weak_ptr<State>> children;
  const Error err = s->DeadlinePassed() ? DeadlineExceeded : reason;
  {
    std::lock_guard lock(s->mu);
    // The first end wins: a second Cancel stops here and leaves the reason as it was.
    if (s->err) return;
    s->err = err;
    s->ended.store(true, std::memory_order_release);
    s->Signal();
    // Taken out under the lock but ended after it, since each child's End locks this same mu to
    // unlink itself.
    children.swap(s->children);
  }
  s->cv.notify_all();
  for (const auto& weak : children) {
    if (auto child = weak.lock()) End(child, err);
  }
  if (s->parent) {
    std::lock_guard lock(s->parent->mu);
    std::erase_if(s->parent->children, [&](const std::weak_ptr<State>& w) {
      auto c = w.lock();
      return !c || c == s;
    });
  }
}

// Now plus d; none when that lies beyond the clock's range.
std::optional<SteadyTime> Later(Duration d) {
  const SteadyTime now = std::chrono::steady_clock::now();
  // Compared before adding, since now + Duration::max() would overflow.
  if (d > SteadyTime::max() - now) return std::nullopt;
  return now + d;
}

CancelScope NewChild(const Context& parent, std::optional<SteadyTime> deadline) {
  const std::shared_ptr<State>& p = parent.state();
  auto s = std::make_shared<State>();
  s->deadline = deadline;
  if (p->deadline && (!s->deadline || *p->deadline < *s->deadline)) s->deadline = p->deadline;
  if (!p->can_end) return CancelScope(Context(s));
  s->parent = p;
  Error parent_err;
  {
    std::lock_guard lock(p->mu);
    parent_err = p->err;
    // Checked and listed under one lock. End sets err and takes the list under it too, so a child
    // is either in that list or sees the error here.
    if (!parent_err) p->children.push_back(s);
  }
  if (parent_err) End(s, parent_err);
  return CancelScope(Context(s));
}

}  // namespace

Context Context::Background() {
  static const std::shared_ptr<State> root = [] {
    auto s = std::make_shared<State>();
    s->can_end = false;
    return s;
  }();
  return Context(root);
}

bool Context::Done() const {
  return state_->ended.load(std::memory_order_acquire) || state_->DeadlinePassed();
}

Error Context::Err() const {
  {
    std::lock_guard lock(state_->mu);
    if (state_->err) return state_->err;
  }
  return state_->DeadlinePassed() ? DeadlineExceeded : Error{};
}

std::optional<SteadyTime> Context::Deadline() const { return state_->deadline; }

std::optional<Duration> Context::Remaining() const {
  if (!state_->deadline) return std::nullopt;
  const auto left = *state_->deadline - std::chrono::steady_clock::now();
  return std::max(Duration::zero(), std::chrono::duration_cast<Duration>(left));
}

int Context::WakeFd() const {
  std::lock_guard lock(state_->mu);
  if (state_->wake_fd < 0) {
    state_->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // End may have run before the descriptor existed, when its Signal did nothing, so the signal
    // is made up for here.
    if (state_->err) state_->Signal();
  }
  return state_->wake_fd;
}

bool Context::WaitFor(Duration d) const {
  std::optional<SteadyTime> until = Later(d);
  // Nothing notifies cv when a deadline passes, so the wait itself must stop there.
  if (state_->deadline && (!until || *state_->deadline < *until)) until = state_->deadline;
  const auto ended = [&] { return static_cast<bool>(state_->err); };
  std::unique_lock lock(state_->mu);
  if (until) {
    state_->cv.wait_until(lock, *until, ended);
  } else {
    state_->cv.wait(lock, ended);
  }
  lock.unlock();
  return Done();
}

// A moved-from optional still holds a value, so the reset is what leaves the source empty.
CancelScope::CancelScope(CancelScope&& other) noexcept : ctx_(std::move(other.ctx_)) { other.ctx_.reset(); }

CancelScope& CancelScope::operator=(CancelScope&& other) noexcept {
  if (this != &other) {
    Cancel();
    ctx_ = std::move(other.ctx_);
    other.ctx_.reset();
  }
  return *this;
}

CancelScope::~CancelScope() { Cancel(); }

void CancelScope::Cancel() const {
  if (ctx_ && ctx_->state()) End(ctx_->state(), Canceled);
}

std::function<void()> CancelScope::Canceller() const {
  // Holds the state itself, so the function still works after the scope is moved or gone.
  std::shared_ptr<State> s = ctx_ ? ctx_->state() : nullptr;
  return [s] {
    if (s) End(s, Canceled);
  };
}

CancelScope WithCancel(const Context& parent) { return NewChild(parent, std::nullopt); }

CancelScope WithDeadline(const Context& parent, SteadyTime deadline) { return NewChild(parent, deadline); }

CancelScope WithTimeout(const Context& parent, Duration timeout) { return NewChild(parent, Later(timeout)); }

}  // namespace vantrel::base
