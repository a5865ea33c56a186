/*
 * Pins down the status and reason words: their ranks, how the worst of a list is picked, what each
 * status requires, and which reason goes with unattempted work. Misspelt words appear throughout,
 * because matching is exact and the functions treat a stray word differently: some return false or
 * an empty text, and Severity throws.
 */
#include "internal/core/status/status.hpp"

#include <gtest/gtest.h>

#include "internal/base/internal_failure.hpp"

namespace vantrel::core::status {
namespace {

TEST(Status, WorstPicksLowestSeverityFirstWins) {
  struct Case {
    std::vector<Status> in;
    Status want;
  };
  const Status F = Status::Fail, W = Status::Warn, U = Status::Unknown, P = Status::Pass;
  // The empty list must give PASS. Rows such as {U, W} put the worst status after a milder one, so
  // returning the first element would not pass.
  const Case cases[] = {
      {{}, P},
      {{W, F, F}, F},
      {{U, W}, W},
      {{P, U, P}, U},
      {{P}, P},
      {{F, W, U, P}, F},
      {{P, P, W, U, W}, W},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Worst(c.in), c.want) << fmt::format("{}", fmt::join(c.in, ","));
  }
}

TEST(Status, SeverityAndAll) {
  std::vector<std::string> words;
  std::vector<int> severities;
  for (const Status& s : All()) {
    words.push_back(s.String());
    severities.push_back(s.Severity());
    EXPECT_TRUE(s.Valid());
  }
  EXPECT_EQ(words, (std::vector<std::string>{"FAIL", "WARN", "UNKNOWN", "PASS"}));
  // Together with the word list above, this ties order to rank: the first word has severity 1, the
  // last 4.
  EXPECT_EQ(severities, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Status, SeverityOfUnknownWordIsInternalFailure) {
  try {
    (void)Status("Pass").Severity();
    // This is the GoogleTest macro, not the status. It is reached only if Severity returns instead
    // of throwing.
    FAIL() << "no failure raised";
  } catch (const base::InternalFailure& e) {
    EXPECT_STREQ(e.what(), "status: severity requested for unknown status \"Pass\"");
  }
  // Worst reaches Severity of every element, so a stray word cannot be ranked
  // silently as PASS.
  std::vector<Status> stray{Status::Warn, Status("warn\n")};
  EXPECT_THROW(Worst(stray), base::InternalFailure);
}

TEST(Status, RequirementsOfMisspeltWord) {
  // Differs from PASS only in case. It equals neither Pass nor Unknown, hence it needs a detail
  // but no reason.
  Status misspelt("Pass");
  EXPECT_FALSE(misspelt.Valid());
  EXPECT_TRUE(misspelt.RequiresDetail());
  EXPECT_FALSE(misspelt.RequiresReason());
  EXPECT_TRUE(Status::Unknown.RequiresReason());
  EXPECT_FALSE(Status::Fail.RequiresReason());
  EXPECT_TRUE(Status::Fail.RequiresDetail());
  EXPECT_FALSE(Status::Pass.RequiresDetail());
}

TEST(Reason, ComparesExactly) {
  EXPECT_TRUE(Reason::Timeout.Valid());
  EXPECT_EQ(Reason::Timeout.Description(), "the probe did not finish within its time limit");
  Reason capital("Timeout");
  EXPECT_FALSE(capital.Valid());
  // An unknown reason gives an empty description, where an unknown status makes Severity throw.
  EXPECT_EQ(capital.Description(), "");
  EXPECT_EQ(Reason::Registry().size(), 10u);
}

TEST(Reason, ForNothingAttempted) {
  EXPECT_EQ(ReasonForNothingAttempted(0), Reason::ProbeError);
  // A negative count behaves like zero, since only a count above 0 selects SkippedBudget.
  EXPECT_EQ(ReasonForNothingAttempted(-1), Reason::ProbeError);
  EXPECT_EQ(ReasonForNothingAttempted(3), Reason::SkippedBudget);
}

}  // namespace
}  // namespace vantrel::core::status
