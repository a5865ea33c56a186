/*
 * Drives Flow through its phases without starting a process: the tests invent each Process and
 * pass in every steady time, so nothing waits. Finish runs the real judge, which is why the
 * made-up results must hold just enough to be taken as a report or as a crash. The cases centre on
 * which run number may still change the state, and on the deadline and progress worked out from
 * the limit.
 */
#include "internal/gui/flow/flow.hpp"

#include <gtest/gtest.h>

namespace vantrel::gui::flow {
namespace {

using std::chrono_literals::operator""h;
using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

// Well away from the default SteadyTime, so that Began returning t0 shows it was stored.
const base::SteadyTime t0 = base::SteadyTime() + 1000h;

// The limit is passed as text, which lets a case hold something that is no number.
request::Request limited(std::string limit) {
  return {"https://a.example", {}, {{"timeout", std::move(limit)}}};
}

// A finished run that gives a report.
Process reported() {
  Process p;
  // The least that judge accepts: its schema, the version given to the Flow, one layer, and an
  // exit code equal to p.Code, which stays 0.
  p.Out = R"({"schema_version":"2.5","tool":{"version":"0.3.0"},"verdict":{"exit_code":0},)"
          R"("layers":[{"id":"L0"}]})";
  return p;
}

// No output and a code other than 2 or 3 is what judge calls Crashed.
Process crashedRun() {
  Process p;
  p.Code = 1;
  return p;
}

TEST(FlowBegin, NumbersRunsAndSetsTheWindowsDeadline) {
  // The expected deadline is the limit plus a Grace of 30 s, so 0.5 gives 30.5 s. The text abc
  // gives 90 s, the same as a limit of 60, while 0 gives no deadline.
  const struct {
    std::string limit;
    std::optional<base::Duration> after;
  } cases[] = {
      {"60", 90s},
      {"0.5", 30500ms},
      {"0", std::nullopt},
      {"abc", 90s},
      {"0.001", 30001ms},
      {"86400", 86430s},
  };
  // One Flow serves all the cases and none is finished, so each later Begin also replaces a run
  // that is still going.
  Flow f("0.3.0");
  EXPECT_EQ(f.Phase(), Phase::Starting);
  std::int64_t id = 0;
  for (const auto& c : cases) {
    const flow::Run run = f.Begin(limited(c.limit), t0);
    EXPECT_EQ(run.ID, ++id);
    EXPECT_EQ(f.Phase(), Phase::Running);
    EXPECT_EQ(f.Began(), t0);
    ASSERT_EQ(run.Deadline.has_value(), c.after.has_value()) << c.limit;
    if (c.after) {
      EXPECT_EQ(*run.Deadline - t0, *c.after) << c.limit;
    }
  }
  const flow::Run run = f.Begin(limited("30"), t0);
  EXPECT_EQ(run.Args, (std::vector<std::string>{"--json", "--timeout=30", "--", "https://a.example"}));
}

TEST(FlowBegin, DatesEachRunByTheWallClock) {
  std::vector<base::Instant> readings = {base::Instant::FromUnix(1773656100),
                                         base::Instant::FromUnix(1773656160)};
  std::size_t read = 0;
  // A third reading would make at() throw instead of running past the end of the vector.
  Flow f("0.3.0", [&] { return readings.at(read++); });
  f.Begin(limited("60"), t0);
  EXPECT_EQ(f.BeganAt().Unix(), 1773656100);
  f.Again(t0 + 60s);
  EXPECT_EQ(f.BeganAt().Unix(), 1773656160);
  EXPECT_EQ(read, 2u) << "one reading per run, none elsewhere";
  EXPECT_EQ(Flow("0.3.0").Begin(limited("60"), t0).ID, 1) << "a flow without a wall clock still runs";
}

TEST(FlowFinish, TakesOnlyTheCurrentRunningRun) {
  Flow f("0.3.0");
  // Number 0 equals the initial id_, so here the phase alone has to refuse the result.
  EXPECT_FALSE(f.Finish(0, reported())) << "no run was begun";
  const flow::Run first = f.Begin(limited("60"), t0);
  const flow::Run second = f.Begin(limited("60"), t0 + 1s);
  EXPECT_FALSE(f.Finish(first.ID, reported()));
  EXPECT_EQ(f.Phase(), Phase::Running);
  EXPECT_TRUE(f.Finish(second.ID, reported()));
  EXPECT_EQ(f.Phase(), Phase::Reported);
  EXPECT_FALSE(f.Outcome().Trouble);
  EXPECT_EQ(f.Outcome().Report.Layers.size(), 1u);
  EXPECT_FALSE(f.Finish(second.ID, crashedRun())) << "a run finishes once";
  EXPECT_EQ(f.Phase(), Phase::Reported);

  const flow::Run third = f.Begin(limited("60"), t0 + 2s);
  EXPECT_EQ(f.Outcome().Report.Layers.size(), 0u) << "Begin clears the outcome";
  EXPECT_TRUE(f.Finish(third.ID, crashedRun()));
  EXPECT_EQ(f.Phase(), Phase::Troubled);
  ASSERT_TRUE(f.Outcome().Trouble);
  EXPECT_EQ(f.Outcome().Trouble->Kind, Kind::Crashed);
}

TEST(FlowFinish, AfterCancelNothingChanges) {
  Flow f("0.3.0");
  const flow::Run run = f.Begin(limited("60"), t0);
  EXPECT_TRUE(f.Cancel());
  EXPECT_EQ(f.Phase(), Phase::Starting);
  EXPECT_FALSE(f.Cancel()) << "no run is going";
  EXPECT_FALSE(f.Finish(run.ID, crashedRun()));
  EXPECT_EQ(f.Phase(), Phase::Starting);
  EXPECT_FALSE(f.Outcome().Trouble);
}

TEST(FlowFinish, JudgesWithTheFlowsVersionAndLimit) {
  // The made-up report says 0.3.0, so a window of version 0.2.9 must turn it down.
  Flow f("0.2.9");
  flow::Run run = f.Begin(limited("2.5"), t0);
  ASSERT_TRUE(f.Finish(run.ID, reported()));
  EXPECT_EQ(f.Outcome().Trouble->Kind, Kind::OtherVersion);
  Process late = crashedRun();
  // judge tests the deadline before the empty output, so this crash counts as an overrun and
  // carries the limit.
  late.Stopped = base::DeadlineExceeded;
  run = f.Begin(limited("2.5"), t0);
  ASSERT_TRUE(f.Finish(run.ID, late));
  EXPECT_EQ(f.Outcome().Trouble->Limit, 2.5);
}

TEST(FlowBack, LeavesAReportOrATroubleOnly) {
  Flow f("0.3.0");
  f.Back();
  EXPECT_EQ(f.Phase(), Phase::Starting);
  const flow::Run run = f.Begin(limited("60"), t0);
  f.Back();
  EXPECT_EQ(f.Phase(), Phase::Running);
  ASSERT_TRUE(f.Finish(run.ID, crashedRun()));
  f.Back();
  EXPECT_EQ(f.Phase(), Phase::Starting);
}

TEST(FlowAgain, RepeatsTheStoredRequestWithANewNumber) {
  Flow f("0.3.0");
  const flow::Run first = f.Begin(limited("10"), t0);
  ASSERT_TRUE(f.Finish(first.ID, reported()));
  const flow::Run again = f.Again(t0 + 5s);
  EXPECT_EQ(again.ID, first.ID + 1);
  EXPECT_EQ(again.Args, first.Args);
  // The limit of 10 s plus 30 s of Grace, counted from the new start and not from the first one.
  EXPECT_EQ(*again.Deadline, t0 + 5s + 40s);
  EXPECT_EQ(f.Phase(), Phase::Running);
}

TEST(FlowProgress, MovesInWholeSeconds) {
  // 59.9 s counts as 59 in both text and share. At 75 s the text goes on past the limit while the
  // share stops at 1, and a time before the start counts as 0 s.
  const struct {
    std::string limit;
    base::Duration in;
    Progress want;
  } cases[] = {
      {"60", 0s, {"0 s of the 60 s limit", 0, true}},
      {"60", 59900ms, {"59 s of the 60 s limit", static_cast<float>(59.0 / 60), true}},
      {"60", 75s, {"75 s of the 60 s limit", 1, true}},
      {"2.5", 2s, {"2 s of the 2.5 s limit", 0.8f, true}},
      {"0", 12s, {"12 s, with no time limit", 0, false}},
      {"60", -3s, {"0 s of the 60 s limit", 0, true}},
  };
  for (const auto& c : cases) {
    Flow f("0.3.0");
    f.Begin(limited(c.limit), t0);
    EXPECT_EQ(f.Progress(t0 + c.in), c.want) << c.limit << " " << c.in.count();
  }
  Flow f("0.3.0");
  f.Begin(limited("60"), t0);
  EXPECT_DOUBLE_EQ(f.Elapsed(t0 + 1500ms), 1.5);
}

}  // namespace
}  // namespace vantrel::gui::flow
