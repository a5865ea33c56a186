#include "internal/app/run/execute.hpp"

#include <gtest/gtest.h>

#include "internal/app/run/fixture_test.hpp"
#include "internal/core/report/validate.hpp"

namespace vantrel::app::run {
namespace {

namespace core = vantrel::core;
using namespace std::chrono_literals;
using core::layer::ID;
using core::report::Note;
using core::report::NoteKind;
using core::report::Report;
using core::status::Reason;
using core::status::Status;
using testing::FakeClock;

core::machine::Lookup environment(std::map<std::string, std::string> env) {
  return [env = std::move(env)](std::string_view name) -> std::optional<std::string> {
    auto it = env.find(std::string(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

Report Executed(const Options& o, const base::Context& ctx = base::Context::Background()) {
  base::Result<Report> r = Execute(ctx, o);
  if (!r) ADD_FAILURE() << r.error().Message();
  return r.value_or(Report{});
}

TEST(Execute, StubLayersGiveAValidInconclusiveReport) {
  FakeClock clock;
  const base::Instant start = clock.Peek();
  Wiring wiring;
  wiring.Environment = environment({{"HTTPS_PROXY", "http://alice:s3cret@proxy.example:3128"},
                                    {"NO_PROXY", ""}});
  Options o = testing::OptionsFor(Wire(wiring), clock);
  o.Budget = 60s;
  o.LayerBudget = 10s;
  Report r = Executed(o);

  EXPECT_FALSE(core::report::Validate(r)) << core::report::Validate(r).Message();
  EXPECT_EQ(r.Tool.Name, "vantrel");
  EXPECT_EQ(r.Run.StartedAt, start);
  EXPECT_EQ(r.Run.Target, "https://example.com/");
  EXPECT_FALSE(r.Run.Redacted);
  EXPECT_FALSE(r.Run.BudgetExceeded);
  ASSERT_TRUE(r.Layers.has_value());
  ASSERT_EQ(r.Layers->size(), 6u);

  const core::report::LayerResult& l0 = (*r.Layers)[0];
  EXPECT_EQ(l0.ID, ID::L0);
  EXPECT_EQ(l0.Status, Status::Pass);
  EXPECT_EQ(l0.Detail, "read 25 environment variables that decide trust and proxying");
  ASSERT_EQ(l0.Findings->size(), 25u);
  for (std::size_t i = 0; i < 25; ++i) {
    EXPECT_EQ((*l0.Findings)[i].EnvironmentVariable->Name, core::machine::Variables()[i]);
  }
  const core::report::EnvironmentVariable& proxy = *(*l0.Findings)[2].EnvironmentVariable;
  EXPECT_EQ(proxy.Name, "HTTPS_PROXY");
  EXPECT_EQ(proxy.Value, "http://[redacted]@proxy.example:3128");
  EXPECT_TRUE(proxy.CarriedCredentials);
  EXPECT_FALSE((*l0.Findings)[3].EnvironmentVariable->CarriedCredentials);  // https_proxy unset
  EXPECT_EQ((*l0.Findings)[6].Summary, "NO_PROXY is set to nothing");

  for (std::size_t i = 1; i < 6; ++i) {
    const core::report::LayerResult& row = (*r.Layers)[i];
    EXPECT_EQ(row.ID, core::layer::All()[i]);
    EXPECT_EQ(row.Status, Status::Unknown);
    EXPECT_EQ(row.Reason, Reason::ProbeError);
    // Every built layer names the first live operation it misses.
    const std::vector<std::string> named{
        "no way to send a query was supplied, so nothing about name resolution was established",
        "no way to read this machine's proxy configuration was supplied, so no place was asked",
        "no way to open a connection was supplied, so nothing about reachability was established",
        "no way to complete a handshake was supplied, so nothing about TLS was established",
        "no platform was supplied, so a command this machine could run could not be written"};
    EXPECT_EQ(row.Detail, named.at(i - 1));
    EXPECT_FALSE(row.Findings.has_value());
  }
  EXPECT_EQ(r.Verdict.Status, Status::Unknown);
  EXPECT_EQ(r.Verdict.Sentence,
            "Everything assessed passed. 5 of 6 diagnostic layers could not be assessed.");
  EXPECT_TRUE(r.Verdict.Layer.Empty());
  EXPECT_EQ(r.Verdict.ExitCode, core::exitcode::Code::Inconclusive);
  ASSERT_TRUE(r.Notes.has_value());
  EXPECT_TRUE(r.Notes->empty());
}

TEST(Execute, TheRunsDurationIsReadFromItsClock) {
  FakeClock clock(250ms);  // every reading moves the clock on
  Report r = Executed(testing::OptionsFor(Wire(Wiring{}), clock));
  EXPECT_GT(r.Run.Duration, base::Duration::zero());
  EXPECT_EQ(r.Run.Duration.count() % (250ms).count(), 0);
  EXPECT_FALSE(r.Run.BudgetExceeded);  // no budget, however long it took
}

// L0 and L1 run; L1 takes longer than the whole budget, so the rest is skipped.
TEST(Execute, ASpentBudgetSkipsEveryLaterLayer) {
  FakeClock clock;
  Layers layers = Wire(Wiring{});
  layers[ID::L1] = [&](const base::Context&) {
    clock.Advance(11s);
    return testing::Pass();
  };
  Options o = testing::OptionsFor(layers, clock);
  o.Budget = 10s;
  o.Notes = {Note{NoteKind::NoEffect, ID{}, "--ipv4", {}, "the switch changes nothing today"}};
  Report r = Executed(o);

  EXPECT_FALSE(core::report::Validate(r)) << core::report::Validate(r).Message();
  EXPECT_TRUE(r.Run.BudgetExceeded);
  EXPECT_EQ((*r.Layers)[1].Status, Status::Pass);
  for (std::size_t i = 2; i < 6; ++i) {
    const core::report::LayerResult& row = (*r.Layers)[i];
    EXPECT_EQ(row.Status, Status::Unknown);
    EXPECT_EQ(row.Reason, Reason::SkippedBudget);
    EXPECT_EQ(row.Detail, "the run was out of time before this layer started");
    EXPECT_FALSE(row.Findings.has_value());
  }
  ASSERT_EQ(r.Notes->size(), 5u);
  EXPECT_EQ((*r.Notes)[0].Kind, NoteKind::NoEffect);  // the starting notes come first
  for (std::size_t i = 1; i < 5; ++i) {
    const Note& n = (*r.Notes)[i];
    EXPECT_EQ(n.Kind, NoteKind::Skipped);
    EXPECT_EQ(n.Layer, core::layer::All()[i + 1]);
    EXPECT_EQ(n.Field, "");
    EXPECT_EQ(n.Reason, Reason::SkippedBudget);
    EXPECT_EQ(n.Detail, "the run exceeded its overall time budget and did not walk this layer");
  }
  EXPECT_EQ(o.Notes.size(), 1u);
}

// The budget runs out while L3 runs: L3 cuts itself short and says so.
TEST(Execute, ALayerThatRanOutOfItsOwnTimeGetsANoteBesideItsRow) {
  FakeClock clock;
  Layers layers = Wire(Wiring{});
  layers[ID::L3] = [&](const base::Context&) {
    clock.Advance(30s);
    return testing::Unknown(Reason::SkippedBudget, "two addresses were never tried");
  };
  Options o = testing::OptionsFor(layers, clock);
  o.Budget = 20s;
  Report r = Executed(o);

  EXPECT_FALSE(core::report::Validate(r)) << core::report::Validate(r).Message();
  EXPECT_EQ((*r.Layers)[3].Detail, "two addresses were never tried");
  ASSERT_EQ(r.Notes->size(), 3u);
  EXPECT_EQ((*r.Notes)[0].Layer, ID::L3);
  EXPECT_EQ((*r.Notes)[0].Kind, NoteKind::Skipped);
  EXPECT_EQ((*r.Notes)[0].Detail,
            "this layer ran out of its own time budget partway through and did not finish asking, "
            "so what it reports is what it managed rather than what there is");
  EXPECT_EQ((*r.Notes)[1].Layer, ID::L4);
  EXPECT_EQ((*r.Notes)[2].Layer, ID::L5);
  EXPECT_TRUE(r.Run.BudgetExceeded);
}

TEST(Execute, EachLayerIsCalledUnderTheSmallerOfItsTwoBudgets) {
  struct Case {
    base::Duration budget, layerBudget;
    std::optional<base::Duration> l0, l2;  // deadline seen by L0 and by L2 (after L1 took 4s)
  } cases[] = {
      {0s, 0s, std::nullopt, std::nullopt},
      {10s, 60s, 10s, 6s},
      {60s, 10s, 10s, 10s},
      {10s, 0s, 10s, 6s},
      {0s, 5s, 5s, 5s},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    std::map<ID, std::optional<base::Duration>> seen;
    Layers layers;
    for (const ID& id : core::layer::All()) {
      layers[id] = [&, id](const base::Context& ctx) {
        seen[id] = ctx.Remaining();
        if (id == ID::L1) clock.Advance(4s);
        return testing::Pass();
      };
    }
    Options o = testing::OptionsFor(layers, clock);
    o.Budget = c.budget;
    o.LayerBudget = c.layerBudget;
    Executed(o);
    auto near = [](std::optional<base::Duration> got, std::optional<base::Duration> want) {
      if (!want) return !got.has_value();
      return got && *got <= *want && *got > *want - 2s;
    };
    EXPECT_TRUE(near(seen[ID::L0], c.l0)) << c.budget.count() << " " << c.layerBudget.count();
    EXPECT_TRUE(near(seen[ID::L2], c.l2)) << c.budget.count() << " " << c.layerBudget.count();
  }
}

TEST(Execute, BrokenContractBecomesADegradedRowAndNote) {
  FakeClock clock;
  Layers layers = Wire(Wiring{});
  layers[ID::L3] = [](const base::Context&) {
    return Answer{Status::Warn, Reason::Timeout, "slow",
                  std::vector<core::report::Finding>{testing::BrokenFinding()}};
  };
  Report r = Executed(testing::OptionsFor(layers, clock));

  EXPECT_FALSE(core::report::Validate(r)) << core::report::Validate(r).Message();
  const core::report::LayerResult& l3 = (*r.Layers)[3];
  EXPECT_EQ(l3.Status, Status::Unknown);
  EXPECT_EQ(l3.Reason, Reason::ProbeError);
  EXPECT_EQ(l3.Detail, "the layer broke its own contract, so nothing it reported was used");
  EXPECT_FALSE(l3.Findings.has_value());
  ASSERT_EQ(r.Notes->size(), 1u);
  const Note& n = r.Notes->front();
  EXPECT_EQ(n.Kind, NoteKind::Degraded);
  EXPECT_EQ(n.Layer, ID::L3);
  EXPECT_EQ(n.Reason, Reason::ProbeError);
  EXPECT_EQ(n.Detail,
            "layer L3 reported WARN and still carried the reason \"timeout\" - it was recorded as "
            "unknown rather than ending the run");
  EXPECT_FALSE(r.Run.BudgetExceeded);
}

TEST(Execute, CancelledContextStopsTheRunWithItsOwnError) {
  FakeClock clock;
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  Layers layers = Wire(Wiring{});
  bool l3Called = false;
  layers[ID::L2] = [&](const base::Context&) {
    scope.Cancel();  // the first interrupt arrives while L2 runs
    return testing::Pass();
  };
  layers[ID::L3] = [&](const base::Context&) {
    l3Called = true;
    return testing::Pass();
  };
  base::Result<Report> r = Execute(scope.ctx(), testing::OptionsFor(layers, clock));
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().SameAs(base::Canceled)) << r.error().Message();
  EXPECT_FALSE(l3Called);
}

TEST(Execute, RefusesToRunWithoutAClockOrWithAMissingRow) {
  FakeClock clock;
  Options noClock = testing::OptionsFor(Wire(Wiring{}), clock);
  noClock.Now = nullptr;
  base::Result<Report> r = Execute(base::Context::Background(), noClock);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Message(), "no clock was supplied to the run");

  Layers layers = Wire(Wiring{});
  layers.erase(ID::L4);
  r = Execute(base::Context::Background(), testing::OptionsFor(layers, clock));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Message(), "layer L4 has no function - every declared layer needs a row");
}

TEST(Execute, MasksWithTheCallersRedaction) {
  FakeClock clock;
  core::redact::Redaction redaction =
      core::redact::New(core::redact::Mode::kNames, {core::redact::Host("example.com")});
  Layers layers = Wire(Wiring{});
  layers[ID::L1] = [](const base::Context&) {
    return Answer{Status::Fail, {}, "example.com did not resolve", std::nullopt};
  };
  Options o = testing::OptionsFor(layers, clock);
  o.Redaction = &redaction;
  o.Target = redaction.Target("https://example.com/").text;
  Report r = Executed(o);

  EXPECT_FALSE(core::report::Validate(r)) << core::report::Validate(r).Message();
  EXPECT_TRUE(r.Run.Redacted);
  EXPECT_EQ((*r.Layers)[1].Detail, "[host-1] did not resolve");
  EXPECT_EQ(r.Verdict.Sentence, "[host-1] did not resolve. 5 of 6 diagnostic layers could not be assessed.");
  EXPECT_EQ(r.Verdict.ExitCode, core::exitcode::Code::Diagnosis);
}

}  // namespace
}  // namespace vantrel::app::run
