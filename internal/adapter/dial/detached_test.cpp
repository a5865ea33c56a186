/*
 * Checks how a detached call ends: by the work returning, by a deadline, by cancellation, or
 * before it starts. Gates shared between test and thread hold the work blocked for as long as a
 * case needs, so the outcome does not hang on timing.
 */
#include "internal/adapter/dial/detached.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace vantrel::adapter::dial {
namespace {

using namespace std::chrono_literals;

// A one-shot signal between the test and a detached thread; both own it.
struct Gate {
  // A blocking eventfd: Wait sleeps until Open has written, and an Open that comes first is kept
  // in the counter.
  int fd = ::eventfd(0, EFD_CLOEXEC);
  std::atomic<int> value{0};
  ~Gate() { ::close(fd); }
  void Open() {
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
  }
  void Wait() {
    std::uint64_t n = 0;
    [[maybe_unused]] ssize_t r = ::read(fd, &n, sizeof n);
  }
  // Polls without reading, so the signal stays set; false when `ms` milliseconds pass first.
  bool WaitFor(int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
  }
};

TEST(RunDetached, WhatTheWorkWroteIsSeenOnceItReturns) {
  auto result = std::make_shared<int>(0);
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), 30s);
  EXPECT_FALSE(RunDetached(scope.ctx(), [result] { *result = 42; }));
  EXPECT_EQ(*result, 42);
}

TEST(RunDetached, TheDeadlineAbandonsTheWorkWhichFinishesOnItsOwn) {
  auto release = std::make_shared<Gate>();
  auto finished = std::make_shared<Gate>();
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), 20ms);
  base::Error err = RunDetached(scope.ctx(), [release, finished] {
    release->Wait();
    // Set before Open, so whoever sees the signal also sees the value.
    finished->value = 1;
    finished->Open();
  });
  EXPECT_TRUE(base::Is(err, base::DeadlineExceeded)) << err.Message();
  // Only now does the blocked call return; the thread still has its state.
  release->Open();
  ASSERT_TRUE(finished->WaitFor(30'000));
  EXPECT_EQ(finished->value, 1);
}

TEST(RunDetached, CancellingStopsTheWait) {
  auto release = std::make_shared<Gate>();
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  auto cancel = scope.Canceller();
  base::Error err = RunDetached(scope.ctx(), [release, cancel] {
    // Cancelling from inside the work proves it had started; the gate then keeps it from
    // returning, so only the context can end the wait.
    cancel();
    release->Wait();
  });
  EXPECT_TRUE(base::Is(err, base::Canceled)) << err.Message();
  // Lets the abandoned thread run to its end.
  release->Open();
}

TEST(RunDetached, AnEndedContextRunsNothing) {
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  scope.Cancel();
  // Capturing a local by reference is allowed here only because the work never runs.
  bool ran = false;
  EXPECT_TRUE(base::Is(RunDetached(scope.ctx(), [&ran] { ran = true; }), base::Canceled));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vantrel::adapter::dial
