#include "internal/app/run/contract.hpp"

#include <gtest/gtest.h>

#include "internal/app/run/fixture_test.hpp"

namespace vantrel::app::run {
namespace {

using core::status::Reason;
using core::status::Status;

TEST(ContractBreach, StatusReasonAndDetailRulesInOrder) {
  struct Case {
    Answer answer;
    std::string breach;
  } cases[] = {
      {{Status{"OK"}, Reason{"bogus"}, "", std::nullopt},
       "answered with the status \"OK\", which is outside the vocabulary"},
      {{Status{"pass"}, {}, "x", std::nullopt},
       "answered with the status \"pass\", which is outside the vocabulary"},
      {{Status::Unknown, {}, "x", std::nullopt},
       "reported UNKNOWN with the reason \"\", which is outside the closed list"},
      {{Status::Unknown, Reason{"tired\n"}, "", std::nullopt},
       "reported UNKNOWN with the reason \"tired\\n\", which is outside the closed list"},
      {{Status::Warn, Reason::Timeout, "slow", std::nullopt},
       "reported WARN and still carried the reason \"timeout\""},
      {{Status::Pass, Reason{"bogus"}, "", std::nullopt},
       "reported PASS and still carried the reason \"bogus\""},
      {{Status::Fail, {}, "", std::nullopt}, "reported FAIL without a detail line saying what happened"},
      {{Status::Unknown, Reason::Timeout, "", std::nullopt},
       "reported UNKNOWN without a detail line saying what happened"},
      // Kept: PASS needs neither reason nor detail, UNKNOWN needs a listed reason.
      {{Status::Pass, {}, "", std::nullopt}, ""},
      {{Status::Pass, {}, "", std::vector<core::report::Finding>{}}, ""},
      {{Status::Unknown, Reason::SkippedBudget, "ran out", std::nullopt}, ""},
      {{Status::Fail, {}, "refused", std::nullopt}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contractBreach(c.answer), c.breach) << c.breach;
  }
}

TEST(ContractBreach, NamesTheFirstBrokenFindingByPosition) {
  core::machine::Result read =
      core::machine::Read([](std::string_view) { return std::optional<std::string>(); });
  const core::report::Finding good = read.Findings->front();
  ASSERT_EQ(good.Breach(), "");
  core::report::Finding broken = testing::BrokenFinding();
  ASSERT_NE(broken.Breach(), "");

  Answer a = testing::Pass();
  a.Findings = std::vector<core::report::Finding>{good, good, broken, broken};
  EXPECT_EQ(contractBreach(a), "returned a finding at position 2 that " + broken.Breach());

  // The status rules come before the findings.
  a.Status = Status::Warn;
  a.Detail = "";
  EXPECT_EQ(contractBreach(a), "reported WARN without a detail line saying what happened");
}

}  // namespace
}  // namespace vantrel::app::run
