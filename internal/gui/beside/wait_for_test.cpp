/*
 * Checks how Runs delivers results and ends runs, with a fake port in place of a child process.
 * The fake turns what it was given into a Process, the worker posts it, and a recorder notes the
 * call, its thread and the result. Nothing arrives until qWaitFor turns the event loop, so each
 * test can look at the state before delivery.
 */
#include "internal/gui/beside/wait_for.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTest>

#include <chrono>

namespace vantrel::gui::beside {
namespace {

using std::chrono_literals::operator""h;
using std::chrono_literals::operator""s;

// Answers at once with its arguments and input, or, when held, only once
// its context has ended.
class FakePort final : public flow::Port {
 public:
  explicit FakePort(bool held) : held_(held) {}
  flow::Process Run(const base::Context& ctx, const std::vector<std::string>& args,
                    const std::optional<std::string>& input) const override {
    // The hour is far past the tests' limits of 5 and 30 seconds, so a held run ends in time only
    // through its context.
    if (held_) ctx.WaitFor(1h);
    flow::Process p;
    for (const std::string& a : args) p.Out += a + ";";
    // Tells no input apart from empty input, which gives an empty Printed.
    p.Printed = input.value_or("(none)");
    p.Stopped = ctx.Err();
    return p;
  }

 private:
  bool held_;
};

struct Seen {
  int calls = 0;
  bool onUIThread = false;
  flow::Process process;
};

// The callback keeps a reference, so `seen` must live until the result has arrived.
Done recorder(Seen& seen) {
  return [&seen](flow::Process p) {
    ++seen.calls;
    seen.onUIThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    seen.process = std::move(p);
  };
}

TEST(WaitFor, HandsTheResultBackOnTheUserInterfaceThreadLater) {
  Runs runs(QCoreApplication::instance());
  Seen seen;
  runs.WaitFor(base::Context::Background(), std::make_shared<FakePort>(false), {"--json", "x"},
               std::string(), recorder(seen));
  EXPECT_EQ(seen.calls, 0) << "never inside the call";
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.calls > 0; }, 30000));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onUIThread);
  EXPECT_EQ(seen.process.Out, "--json;x;");
  EXPECT_EQ(seen.process.Printed, "");
  EXPECT_FALSE(seen.process.Stopped);
}

TEST(WaitFor, CloseCancelsEveryRunAndJoinsItsWorker) {
  Runs runs(QCoreApplication::instance());
  Seen first, second;
  const Wait wait = runs.Bound();
  wait(base::Context::Background(), std::make_shared<FakePort>(true), {}, std::nullopt,
       recorder(first));
  wait(base::Context::Background(), std::make_shared<FakePort>(true), {}, std::nullopt,
       recorder(second));
  const auto start = std::chrono::steady_clock::now();
  runs.Close();
  // Two held runs would take an hour if Close joined without cancelling.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // Both results were posted before Close finished joining, and they still arrive though their
  // workers are gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.calls > 0 && second.calls > 0; }, 30000));
  for (const Seen* s : {&first, &second}) {
    EXPECT_TRUE(base::Is(s->process.Stopped, base::Canceled));
    EXPECT_EQ(s->process.Printed, "(none)");
  }
}

TEST(WaitFor, TheCallersContextStillEndsTheRun) {
  Runs runs(QCoreApplication::instance());
  Seen seen;
  auto scope = base::WithCancel(base::Context::Background());
  runs.WaitFor(scope.ctx(), std::make_shared<FakePort>(true), {}, std::nullopt, recorder(seen));
  // Cancels the caller's context and not the run's own, which must end as its child.
  scope.Cancel();
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.calls > 0; }, 30000));
  EXPECT_TRUE(base::Is(seen.process.Stopped, base::Canceled));
}

}  // namespace
}  // namespace vantrel::gui::beside
