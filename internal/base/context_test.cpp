/*
 * Checks the cancellation tree through its public calls: which contexts a cancel reaches, how
 * deadlines combine, which reason Err gives, and how sleepers in poll and WaitFor are woken.
 * Contexts that must not expire during a test get an hour, and the one that must be expired from
 * the start gets a negative timeout, so those checks need no sleeping.
 */
#include "internal/base/context.hpp"

#include <poll.h>

#include <gtest/gtest.h>

#include <thread>

namespace vantrel::base {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Polls without reading, so a descriptor that was signalled stays readable for later checks. A
// timeout of 0 only looks at the current state.
bool Readable(int fd, int timeout_ms = 0) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN);
}

TEST(Context, BackgroundNeverEnds) {
  const Context bg = Context::Background();
  EXPECT_FALSE(bg.Done());
  EXPECT_FALSE(bg.Err());
  EXPECT_FALSE(bg.Deadline());
  EXPECT_FALSE(bg.Remaining());
  EXPECT_FALSE(bg.WaitFor(1ms));
  { CancelScope child = WithCancel(bg); }
  EXPECT_FALSE(bg.Done());
}

TEST(Context, CancelEndsTheTreeBelowOnly) {
  CancelScope parent = WithCancel(Context::Background());
  CancelScope child = WithCancel(parent.ctx());
  CancelScope grandchild = WithTimeout(child.ctx(), 1h);
  CancelScope sibling = WithCancel(parent.ctx());
  // Made before the cancel, so this covers a signal sent down from child to grandchild; `late`
  // below covers a descriptor made afterwards.
  const int fd = grandchild.ctx().WakeFd();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(Readable(fd));

  child.Cancel();
  EXPECT_TRUE(child.ctx().Done());
  EXPECT_TRUE(grandchild.ctx().Done());
  EXPECT_TRUE(Readable(fd));
  EXPECT_TRUE(Is(grandchild.ctx().Err(), Canceled));
  EXPECT_EQ(grandchild.ctx().Err().Message(), "context canceled");
  EXPECT_FALSE(parent.ctx().Done());
  EXPECT_FALSE(sibling.ctx().Done());

  // A child of an ended context is born ended, descriptor included.
  CancelScope late = WithCancel(child.ctx());
  EXPECT_TRUE(late.ctx().Done());
  EXPECT_TRUE(Is(late.ctx().Err(), Canceled));
  EXPECT_TRUE(Readable(late.ctx().WakeFd()));
}

TEST(Context, ScopeCancelsOnRelease) {
  std::optional<Context> kept;
  {
    CancelScope scope = WithCancel(Context::Background());
    // A copy shares the state, so it still shows the cancel after the scope is gone.
    kept = scope.ctx();
    CancelScope moved = std::move(scope);  // moving hands over, it does not cancel
    EXPECT_FALSE(kept->Done());
  }
  EXPECT_TRUE(kept->Done());

  CancelScope a = WithCancel(Context::Background());
  const Context first = a.ctx();
  a = WithCancel(Context::Background());  // the context it held is released
  EXPECT_TRUE(first.Done());
  EXPECT_FALSE(a.ctx().Done());
}

TEST(Context, ChildDeadlineIsCappedByParent) {
  CancelScope parent = WithTimeout(Context::Background(), 200ms);
  CancelScope later = WithTimeout(parent.ctx(), 1h);
  CancelScope earlier = WithTimeout(parent.ctx(), 10ms);
  // One hour is cut to the parent's exact time point, while 10ms comes before the parent's 200ms
  // and stays.
  EXPECT_EQ(later.ctx().Deadline(), parent.ctx().Deadline());
  EXPECT_LT(*earlier.ctx().Deadline(), *parent.ctx().Deadline());
  EXPECT_LE(*later.ctx().Remaining(), 200ms);
  EXPECT_FALSE(later.ctx().Done());

  // Now plus the longest duration lies beyond the clock's range, so the scope gets no deadline
  // rather than a wrapped one.
  CancelScope endless = WithTimeout(Context::Background(), Duration::max());
  EXPECT_FALSE(endless.ctx().Deadline());
}

TEST(Context, ErrTellsCancelFromDeadline) {
  // The deadline lies one second in the past, so the context is done without any Cancel, and
  // Remaining clamps to zero.
  CancelScope expired = WithTimeout(Context::Background(), -1s);
  EXPECT_TRUE(expired.ctx().Done());
  EXPECT_TRUE(Is(expired.ctx().Err(), DeadlineExceeded));
  EXPECT_EQ(expired.ctx().Err().Message(), "context deadline exceeded");
  EXPECT_EQ(expired.ctx().Remaining(), Duration::zero());
  // The deadline came first, so a later cancel does not change the reason,
  // nor for the children that the cancel reaches.
  CancelScope child = WithCancel(expired.ctx());
  expired.Cancel();
  EXPECT_TRUE(Is(expired.ctx().Err(), DeadlineExceeded));
  EXPECT_TRUE(Is(child.ctx().Err(), DeadlineExceeded));

  CancelScope running = WithTimeout(Context::Background(), 1h);
  EXPECT_FALSE(running.ctx().Err());
  running.Cancel();
  EXPECT_TRUE(Is(running.ctx().Err(), Canceled));
  EXPECT_FALSE(Is(running.ctx().Err(), DeadlineExceeded));
}

TEST(Context, CancelFromAnotherThreadWakesPoll) {
  CancelScope parent = WithCancel(Context::Background());
  CancelScope child = WithTimeout(parent.ctx(), 1h);
  const int fd = child.ctx().WakeFd();
  // Declared before the thread, so it outlives the thread that writes to it.
  SteadyClock::time_point cancelled_at;
  std::jthread canceller([cancel = parent.Canceller(), &cancelled_at] {
    std::this_thread::sleep_for(30ms);
    cancelled_at = SteadyClock::now();
    cancel();
  });
  EXPECT_TRUE(Readable(fd, 5000));
  const auto woke_at = SteadyClock::now();
  // Joining first orders the other thread's write to cancelled_at before the read below; without
  // it the two would race.
  canceller.join();
  EXPECT_LT(woke_at - cancelled_at, 100ms);
  EXPECT_TRUE(child.ctx().Done());
}

TEST(Context, WaitForReturnsEarlyOnlyWhenEnded) {
  CancelScope scope = WithCancel(Context::Background());
  auto start = SteadyClock::now();
  EXPECT_FALSE(scope.ctx().WaitFor(20ms));
  EXPECT_GE(SteadyClock::now() - start, 20ms);

  // The 10s wait below is cut short by this 20ms deadline, while the parent scope keeps running.
  CancelScope short_lived = WithTimeout(scope.ctx(), 20ms);
  start = SteadyClock::now();
  EXPECT_TRUE(short_lived.ctx().WaitFor(10s));
  EXPECT_LT(SteadyClock::now() - start, 2s);
  EXPECT_TRUE(Is(short_lived.ctx().Err(), DeadlineExceeded));

  SteadyClock::time_point cancelled_at;
  std::jthread canceller([&] {
    std::this_thread::sleep_for(20ms);
    cancelled_at = SteadyClock::now();
    scope.Cancel();
  });
  EXPECT_TRUE(scope.ctx().WaitFor(10s));
  const auto woke_at = SteadyClock::now();
  canceller.join();
  EXPECT_LT(woke_at - cancelled_at, 100ms);
}

}  // namespace
}  // namespace vantrel::base
