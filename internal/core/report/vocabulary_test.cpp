/*
 * Pins down the rules that the report's word types, its three-valued answer and two small model
 * helpers must keep. Words are compared exactly, and a text outside the registry is still held
 * unchanged. The cases mix registered words with near misses, so a looser comparison or a
 * reordered table fails here.
 */
#include "internal/core/report/vocabulary.hpp"

#include <gtest/gtest.h>

#include "internal/core/report/finding.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::core::report {
namespace {

TEST(ReportVocabulary, ValidityIsExact) {
  EXPECT_TRUE(Divergence::Agree.Valid());
  EXPECT_EQ(Divergence::Agree.Meaning(), "both views resolved this name to the same addresses");
  // Differences in case, a trailing space and the empty text all miss the registry; the meaning is
  // then empty, while String still returns the text as given.
  for (const char* word : {"Agree", "agree ", "AGREE", ""}) {
    Divergence d(word);
    EXPECT_FALSE(d.Valid()) << word;
    EXPECT_EQ(d.Meaning(), "") << word;
    EXPECT_EQ(d.String(), word);
  }
  EXPECT_FALSE(FindingKind("TCP_connect").Valid());
  EXPECT_FALSE(Source("Default").Valid());
  EXPECT_TRUE(Source::Default.Valid());
  EXPECT_TRUE(PrivilegeLevel::Elevated.Valid());
  EXPECT_FALSE(PrivilegeLevel("admin").Valid());
  EXPECT_FALSE(PrivilegeLevel("User").Valid());
}

// The expected list is written out by hand, so reordering, adding or dropping a table row fails
// until this list is changed too.
TEST(ReportVocabulary, FindingKindsInBodyOrder) {
  std::vector<std::string> kinds;
  for (const FindingKind& k : AllFindingKinds()) {
    kinds.push_back(k.String());
    EXPECT_FALSE(k.Meaning().empty()) << k.String();
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"environment_variable", "name_resolution",
                                             "tcp_connect", "tls_handshake", "trust_store",
                                             "signing_authority", "proxy_stack", "stack_divergence",
                                             "pac_script", "proxy_challenge"}));
}

TEST(ReportVocabulary, Reached) {
  for (const char* word : {"connected", "refused", "timeout", "reset", "unreachable"}) {
    EXPECT_TRUE(ConnectOutcome(word).Reached()) << word;
  }
  EXPECT_FALSE(ConnectOutcome::RefusedByRule.Reached());
  EXPECT_FALSE(ConnectOutcome::NotAttempted.Reached());
  // An unregistered word counts as an attempt made.
  EXPECT_TRUE(ConnectOutcome("Not_Attempted").Reached());
}

TEST(ReportVocabulary, Tristate) {
  // Kept as unsigned so that a failure prints a number; a std::uint8_t would be streamed as a
  // character.
  struct Case {
    unsigned value;
    bool valid, determined;
  };
  // 0 is valid yet undetermined, and 3 and 255 lie outside the range on both counts.
  for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, true},
                 Case{3, false, false}, Case{255, false, false}}) {
    Tristate t(static_cast<std::uint8_t>(c.value));
    EXPECT_EQ(t.Valid(), c.valid) << c.value;
    EXPECT_EQ(t.Determined(), c.determined) << c.value;
  }
  EXPECT_EQ(Tristate::Of(true), Tristate::Yes);
  // A plain "no" is 1, which keeps it apart from the default 0, undetermined.
  EXPECT_EQ(Tristate::Of(false).Int(), 1);
  EXPECT_EQ(Tristate().Int(), 0);
}

TEST(ReportModel, AssessedAndNotSetSummary) {
  LayerResult row;
  row.Status = status::Status::Warn;
  EXPECT_TRUE(row.Assessed());
  row.Status = status::Status::Unknown;
  EXPECT_FALSE(row.Assessed());
  EXPECT_EQ(NotSetSummary("HTTPS_PROXY"), "HTTPS_PROXY is not set");
}

}  // namespace
}  // namespace vantrel::core::report
