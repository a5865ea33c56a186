/*
 * Runs Validate over reports that are each broken in a known way and compares the full list of
 * problem texts, so a missing, extra or reordered problem fails a test as surely as a reworded
 * one. The cases start from the assembled fixture report or an empty one. ChangedReport applies a
 * change and then works the verdict out again with Assess, which keeps the verdict checks quiet
 * unless a test replaces the verdict afterwards. Problems turns the joined error into plain
 * strings for the comparison.
 */
#include "internal/core/report/validate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/report/fixture_test.hpp"
#include "internal/core/report/verdict.hpp"

namespace vantrel::core::report {
namespace {

using fixture::Row;
using fixture::With;
using layer::ID;
using status::Reason;
using status::Status;

// Splits the joined error into one text per problem, in the order Validate found them. A report
// without problems is expected to give an empty list, which is what the rows with no listed
// problems compare against.
std::vector<std::string> Problems(const Report& r) {
  std::vector<std::string> texts;
  const base::Error err = Validate(r);
  for (const base::Error& e : err.Joined()) texts.push_back(e.Message());
  return texts;
}

// The assembled report with a change, its verdict worked out again so that
// only the change is judged.
Report ChangedReport(const std::function<void(Report&)>& change) {
  // The change runs before Assess, so a verdict set inside the change would be overwritten; tests
  // that need a wrong verdict assign it to the returned report. The change must leave the layer
  // list present, because it is dereferenced here.
  Report r = fixture::Assembled();
  change(r);
  r.Verdict = Assess(*r.Layers);
  return r;
}

TEST(ValidateTest, AReportAsARunAssemblesItHasNoProblems) {
  const Report r = fixture::Assembled();
  EXPECT_FALSE(Validate(r)) << Validate(r).Message();
  // Rows without findings carry an absent list.
  ASSERT_FALSE((*r.Layers)[1].Findings.has_value());
}

TEST(ValidateTest, AnEmptyReportGivesEveryProblemInOrder) {
  // The last four texts come from weighing the default verdict against what Assess gives for no
  // rows at all: status UNKNOWN, exit code INCONCLUSIVE and the sentence "Nothing could be
  // assessed yet." The default status has no text, hence the double space after "says".
  const std::vector<std::string> want{
      "the report does not name the tool that produced it",
      "the report does not carry a tool version, so a reader could not tell which build produced it",
      "privilege level \"\" is outside the declared set - comparing two reports needs it to mean something",
      "the report does not say which platform it was taken on",
      "the report does not say what it was pointed at",
      "the report does not say when the run started, so it would carry a timestamp from the year one",
      "the report has 0 layer rows, there are 6 declared layers - every layer needs a row even when it did nothing",
      "the report has no verdict sentence",
      "the verdict carries a status outside the vocabulary",
      "the verdict says  while the rows beneath it are worst UNKNOWN",
      "the verdict carries exit code OK while the rows beneath it call for INCONCLUSIVE",
      "the verdict reads \"\" while the rows beneath it call for \"Nothing could be assessed yet.\"",
  };
  EXPECT_EQ(Problems(Report{}), want);
  // The whole message is the same problems with one line break between neighbours and none at the
  // end.
  std::string joined;
  for (const std::string& p : want) joined += (joined.empty() ? "" : "\n") + p;
  EXPECT_EQ(Validate(Report{}).Message(), joined);
}

TEST(ValidateTest, Run) {
  const Report r = ChangedReport([](Report& r) {
    // Four fields are broken at once to show that one bad field does not hide the next.
    // Tristate(3) lies outside the three declared values, and -1500 microseconds must print as
    // -1.5ms, so fractions of a unit are kept.
    r.Run.PrivilegeLevel = PrivilegeLevel("root");
    r.Run.Platform.Arch.clear();
    r.Run.Platform.Container = Tristate(3);
    r.Run.Duration = -std::chrono::microseconds(1500);
  });
  EXPECT_EQ(Problems(r), (std::vector<std::string>{
                             "privilege level \"root\" is outside the declared set - comparing two reports needs it to "
                             "mean something",
                             "the report does not say which platform it was taken on",
                             "the container field holds 3, which is not one of the three declared values - it would "
                             "render as null and read as an answer nobody gave",
                             "the run reports a negative duration of -1.5ms",
                         }));
  // 3,720,500 ms is 3,600 s plus 120 s plus 0.5 s, so the text reads 1h2m0.5s with a single minus
  // sign in front.
  EXPECT_EQ(Problems(ChangedReport([](Report& r) { r.Run.Duration = -std::chrono::milliseconds(3'720'500); })),
            std::vector<std::string>{"the run reports a negative duration of -1h2m0.5s"});
}

TEST(ValidateTest, RowCountAndOrder) {
  // Five rows: one problem for the count, none per row, and the verdict is
  // still weighed against those five rows.
  Report five = ChangedReport([](Report& r) {
    // Two changes with one expected row problem: the wrong count is reported, while the status
    // "OK", which would be a problem in a report with six rows, is not. That shows the single rows
    // are left alone once the count is off.
    r.Layers->pop_back();
    r.Layers->front().Status = Status("OK");
  });
  // Puts back the verdict of the six-row report, which counts 5 of 6 unassessed. The five
  // remaining rows give 4 of 5, so the sentence no longer matches, while status, layer and exit
  // code still agree and add no problem.
  five.Verdict = fixture::Assembled().Verdict;
  EXPECT_EQ(Problems(five),
            (std::vector<std::string>{
                "the report has 5 layer rows, there are 6 declared layers - every layer needs a row even when it did "
                "nothing",
                "the verdict reads \"Everything assessed passed. 5 of 6 diagnostic layers could not be assessed.\" "
                "while the rows beneath it call for \"Everything assessed passed. 4 of 5 diagnostic layers could not be "
                "assessed.\"",
            }));

  // Swapped rows: two order problems, and each row is still checked.
  const Report swapped = ChangedReport([](Report& r) {
    // After the swap index 0 holds the L1 row, so clearing its detail breaks a rule of L1 and not
    // of L0. The expected list puts that problem between the two order problems, which shows that
    // each row is finished before the next is looked at.
    std::swap((*r.Layers)[0], (*r.Layers)[1]);
    (*r.Layers)[0].Detail.clear();
  });
  EXPECT_EQ(Problems(swapped), (std::vector<std::string>{
                                   "layer row 0 is \"L1\", report order puts \"L0\" there",
                                   "layer L1 reports a problem without a detail line saying what happened",
                                   "layer row 1 is \"L0\", report order puts \"L1\" there",
                               }));

  // One wrong ID gives two problems, since being out of place and being undeclared are checked
  // separately.
  const Report undeclared = ChangedReport([](Report& r) { r.Layers->back().ID = ID("L9"); });
  EXPECT_EQ(Problems(undeclared), (std::vector<std::string>{
                                      "layer row 5 is \"L9\", report order puts \"L5\" there",
                                      "layer row \"L9\" is not a declared layer",
                                  }));
}

TEST(ValidateTest, RowRules) {
  struct Case {
    std::string name;
    LayerResult row;  // put in place of L3
    std::vector<std::string> problems;
  };
  // A finding that is sound except for its port, so each use adds exactly one problem where
  // findings are checked.
  const Finding badPort = With(fixture::Connect(), [](Finding& f) { f.TCPConnect->Port = 0; });
  // Sets the list even when it is empty, which makes a present but empty list; a row straight from
  // the fixture may have none at all. Both forms are accepted.
  auto withFindings = [](LayerResult row, std::vector<Finding> findings) {
    row.Findings = std::move(findings);
    return row;
  };
  // Findings are numbered from zero: with a good one followed by two bad ones, the problems name 1
  // and 2. The case with status "OK" also carries a reason and a bad port, yet expects one
  // problem, because an unknown status stops the checks of that row. A reason on a WARN row is
  // refused for being there, so "bogus" gets the same text as "timeout" and no second problem
  // about the closed list.
  const std::vector<Case> cases{
      {"warning with a reason", Row(ID::L3, Status::Warn, "slow", Reason::Timeout),
       {"layer L3 reports WARN and still carries the reason \"timeout\", which belongs to a layer that could not be "
        "assessed"}},
      {"warning with an unknown reason", Row(ID::L3, Status::Warn, "slow", Reason("bogus")),
       {"layer L3 reports WARN and still carries the reason \"bogus\", which belongs to a layer that could not be "
        "assessed"}},
      {"unknown without reason", Row(ID::L3, Status::Unknown, "no answer"),
       {"layer L3 reports a problem without a reason, which is useless to the reader"}},
      {"unknown with an unknown reason", Row(ID::L3, Status::Unknown, "no answer", Reason("Timeout")),
       {"layer L3 carries the reason \"Timeout\", which is outside the closed list"}},
      {"failure without detail", Row(ID::L3, Status::Fail, ""),
       {"layer L3 reports a problem without a detail line saying what happened"}},
      {"pass needs neither", Row(ID::L3, Status::Pass, ""), {}},
      {"status outside the vocabulary ends the row",
       withFindings(Row(ID::L3, Status("OK"), "", Reason::Timeout), {badPort}),
       {"layer L3 carries a status outside the vocabulary"}},
      {"findings that break their contracts",
       withFindings(Row(ID::L3, Status::Pass, ""), {fixture::Connect(), badPort, badPort}),
       {"layer L3 finding 1 carries port 0, which is not a port", "layer L3 finding 2 carries port 0, which is not a port"}},
      {"an empty findings list", withFindings(Row(ID::L3, Status::Pass, ""), {}), {}},
  };
  for (const Case& c : cases) {
    // Index 3 is where L3 belongs, so the replacement keeps the report order and only the row's
    // own rules are tested.
    const Report r = ChangedReport([&](Report& r) { (*r.Layers)[3] = c.row; });
    EXPECT_EQ(Problems(r), c.problems) << c.name;
  }
}

TEST(ValidateTest, Verdict) {
  // Kept apart from the copy changed below, so the last check can show that the failing rows with
  // their proper verdict are a valid report.
  const Report failing = ChangedReport([](Report& r) { (*r.Layers)[3] = Row(ID::L3, Status::Fail, "every address refused"); });
  Report r = failing;
  // Each field contradicts the rows: they call for FAIL, DIAGNOSIS and L3. Code 7 brings two
  // problems, one for being outside the table and one for differing from the expected code, where
  // its text is empty. The success sentence also brings two, one for not matching and one for
  // claiming complete success over a failure.
  r.Verdict = Verdict{.Status = Status::Pass,
                      .Sentence = "Everything that mattered was assessed and passed.",
                      .Layer = ID::L1,
                      .ExitCode = exitcode::Code(7)};
  EXPECT_EQ(Problems(r), (std::vector<std::string>{
                             "the verdict carries exit code 7, which is not in the frozen table",
                             "the verdict says PASS while the rows beneath it are worst FAIL",
                             "the verdict carries exit code  while the rows beneath it call for DIAGNOSIS",
                             "the verdict reads \"Everything that mattered was assessed and passed.\" while the rows "
                             "beneath it call for \"Every address refused. 4 of 6 diagnostic layers could not be "
                             "assessed.\"",
                             "the verdict points at layer \"L1\" while the rows beneath it call for \"L3\"",
                             "the verdict reads as complete success over rows that are worst FAIL",
                         }));
  EXPECT_FALSE(Validate(failing));
}

TEST(ValidateTest, Notes) {
  const Report r = ChangedReport([](Report& r) {
    // Kind, layer and reason each hold an undeclared value and the detail is left out, so this one
    // note gives four problems under the same number. The layer "l2" is refused because the
    // lower-case letter makes it a different ID from "L2".
    r.Notes->push_back(Note{.Kind = NoteKind("gone"), .Layer = ID("l2"), .Reason = Reason("later")});
    // A note may name a field instead of a layer and carry no reason, so this one adds nothing to
    // the expected list.
    r.Notes->push_back(Note{.Kind = NoteKind::Reduced, .Field = "run.target", .Detail = "the target is shortened"});
  });
  EXPECT_EQ(Problems(r), (std::vector<std::string>{
                             "note 5 has kind \"gone\", which is outside the closed list",
                             "note 5 says something is missing and not what",
                             "note 5 points at \"l2\", which is not a declared layer",
                             "note 5 carries the reason \"later\", which is outside the closed list",
                         }));

  // The flag alone is a problem: a run that went over its budget must also have a note about what
  // was dropped.
  const Report over = ChangedReport([](Report& r) { r.Run.BudgetExceeded = true; });
  EXPECT_EQ(Problems(over),
            std::vector<std::string>{"the run says it exceeded its budget and no note says what it dropped"});
  const Report noted = ChangedReport([](Report& r) {
    // The same flag with a skipped note whose reason is the budget satisfies the rule.
    r.Run.BudgetExceeded = true;
    r.Notes->push_back(Note{.Kind = NoteKind::Skipped,
                            .Layer = ID::L5,
                            .Reason = Reason::SkippedBudget,
                            .Detail = "the run exceeded its overall time budget and did not walk this layer"});
  });
  EXPECT_FALSE(Validate(noted));
}

}  // namespace
}  // namespace vantrel::core::report
