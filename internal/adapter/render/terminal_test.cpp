/*
 * Checks the console report page and the short value texts of findings against strings written out
 * in the tests. The page tests start from MinimalReport, change only the members under test,
 * render through Rendered and look for exact fragments, so column padding and colour codes count
 * as much as words. The FindingText tests skip the page and call FindingValue, SaysOnlyNotSet and
 * SplitNotSet directly.
 */
#include "internal/adapter/render/terminal.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/finding_text.hpp"
#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/report_fixture_test_support.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::ExpectWritersErrorComesBack;
using testing::Finding;
using testing::FindingKind;
using testing::ID;
using testing::MinimalReport;
using testing::Rendered;
using testing::Status;

TEST(Terminal, WritersErrorComesBackUnchanged) {
  ExpectWritersErrorComesBack(Terminal{}, MinimalReport());
}

// The whole page is compared, so a change to the padding, a blank line or the closing sentence
// fails here. With no notes to list, the NOTES heading still stands and carries one sentence
// saying so.
TEST(Terminal, MinimalPageWithoutNotes) {
  EXPECT_EQ(Rendered(Terminal{}, MinimalReport()),
            "vantrel 0.3.0   https://example.com\n"
            "1970-01-01T00:00:00Z   linux/amd64   privilege: user   took 0s\n"
            "\n"
            "+ Everything passed.\n"
            "exit 0 OK\n"
            "\n"
            "LAYERS\n"
            "  + PASS  L0  Context\n"
            "\n"
            "NOTES\n"
            "  nothing was skipped and nothing was left undetermined\n"
            "\n"
            "This report contains internal names and paths. Read it before pasting it anywhere.\n");
}

// L0 comes from the fixture without a findings list and L1 gets a list that is present but empty.
// Only L1 may print "nothing was found"; matching both rows in one string proves that nothing
// stands between them.
TEST(Terminal, AbsentAndEmptyFindings) {
  report::Report r = MinimalReport();
  r.Layers->push_back({ID::L1, Status::Pass, {}, "", std::vector<Finding>{}});
  std::string page = Rendered(Terminal{}, r);
  EXPECT_NE(page.find("  + PASS  L0  Context\n  + PASS  L1  Name resolution\n      nothing was found\n"),
            std::string::npos)
      << page;
}

TEST(Terminal, VerdictOutsideTheTable) {
  report::Report r = MinimalReport();
  r.Verdict.Status = Status("MAYBE");
  r.Verdict.Sentence.clear();
  // Forty words make 200 characters, too many for one line. Twenty words would take 20 * 5 - 1 =
  // 99 columns, over the 97 that are left, so the break falls after the nineteenth.
  for (int i = 0; i < 40; ++i) r.Verdict.Sentence += "abcd ";
  std::string page = Rendered(Terminal{ColorOn, GlyphUnicode}, r);
  // Laid at 97 code points after the two-wide mark, never painted.
  std::string want_first = "??";
  for (int i = 0; i < 19; ++i) want_first += " abcd";  // 19 * 5 = 95 <= 97
  // Continuation lines hang under the sentence: two columns for the mark and one for the space
  // after it.
  std::string want_second = "   abcd";
  EXPECT_NE(page.find("\n\n" + want_first + "\n" + want_second), std::string::npos) << page;
  // The search stops at LAYERS because the rows below hold a known status, which may be painted on
  // this terminal.
  EXPECT_EQ(page.substr(0, page.find("LAYERS")).find('\x1b'), std::string::npos);
}

// Badge and status are painted as separate runs, each with its own reset, and the plain space
// between them stays unpainted. Layer name and detail carry no colour.
TEST(Terminal, ColourPaintsBadgeAndStatusApartFromText) {
  report::Report r = MinimalReport();
  r.Verdict = {Status::Warn, "Mind the proxy.", {}, core::exitcode::Code::OK};
  // WARN is padded to the seven columns of UNKNOWN inside its colour run, and TCP to the seven of
  // Context outside any run. L3 has an empty detail, so its reason, timeout, takes that place.
  r.Layers = std::vector<report::LayerResult>{{ID::L0, Status::Warn, {}, "A detail.", {}},
                                              {ID::L3, Status::Unknown, core::status::Reason::Timeout, "", {}}};
  std::string page = Rendered(Terminal{ColorOn, GlyphASCII}, r);
  EXPECT_NE(page.find("\x1b[33m!\x1b[0m \x1b[33mMind the proxy.\x1b[0m\n"), std::string::npos) << page;
  EXPECT_NE(page.find("  \x1b[33m!\x1b[0m \x1b[33mWARN   \x1b[0m  L0  Context  A detail.\n"), std::string::npos)
      << page;
  EXPECT_NE(page.find("  \x1b[34m?\x1b[0m \x1b[34mUNKNOWN\x1b[0m  L3  TCP      timeout\n"), std::string::npos)
      << page;
}

// Known marks are one column wide in both glyph sets; an unknown status takes two. Layout code
// adds this width to its lead, so a wrong answer would shift wrapped text.
TEST(Terminal, MarkerWidth) {
  EXPECT_EQ(Terminal{}.MarkerWidth(), 1);
  EXPECT_EQ((Terminal{ColorOn, GlyphUnicode}.MarkerWidth()), 1);
  EXPECT_EQ(Terminal{}.MarkerWidth(Status("nope")), 2);
}

// Each case fills one payload of a fresh Finding and leaves Kind at its default, so the text has
// to follow from the payload that is present.
TEST(FindingText, Values) {
  auto with = [](auto set) {
    Finding f;
    set(f);
    return FindingValue(f);
  };
  EXPECT_EQ(with([](Finding& f) { f.EnvironmentVariable = report::EnvironmentVariable{"A", "", false, false}; }), "");
  EXPECT_EQ(with([](Finding& f) { f.EnvironmentVariable = report::EnvironmentVariable{"A", "v", true, false}; }),
            "v");
  // Without addresses a name resolution shows how long it took; with addresses, as in the next
  // case, it shows them joined by commas.
  EXPECT_EQ(with([](Finding& f) {
              f.NameResolution = report::NameResolution{};
              f.NameResolution->DurationMS = 12;
            }),
            "12 ms");
  EXPECT_EQ(with([](Finding& f) {
              f.NameResolution = report::NameResolution{};
              f.NameResolution->Addresses = std::vector<std::string>{"192.0.2.1", "192.0.2.2"};
            }),
            "192.0.2.1, 192.0.2.2");
  // A connect that was not attempted shows the port alone, while the reset after 7 ms below shows
  // port and duration.
  EXPECT_EQ(with([](Finding& f) {
              f.TCPConnect = report::TCPConnect{"192.0.2.1", 443, report::ConnectOutcome("not_attempted"), 0};
            }),
            "port 443");
  EXPECT_EQ(with([](Finding& f) {
              f.TCPConnect = report::TCPConnect{"192.0.2.1", 443, report::ConnectOutcome("reset"), 7};
            }),
            "port 443, 7 ms");
  EXPECT_EQ(with([](Finding& f) {
              f.TLSHandshake = report::TLSHandshake{};
              f.TLSHandshake->Version = "TLS 1.2";  // not completed: nothing shown
            }),
            "");
  EXPECT_EQ(with([](Finding& f) {
              f.TLSHandshake = report::TLSHandshake{};
              f.TLSHandshake->Completed = true;
              f.TLSHandshake->Version = "TLS 1.2";
              f.TLSHandshake->ALPN = "http/1.1";
            }),
            "TLS 1.2, http/1.1");
  EXPECT_EQ(with([](Finding& f) {
              f.PACScript = report::PACScript{};
              f.PACScript->Selected = report::PACDirective{"DIRECT", "", true};
            }),
            "DIRECT");
  // The endpoint is the value even when schemes are known; the schemes do not appear in it.
  EXPECT_EQ(with([](Finding& f) {
              f.ProxyChallenge = report::ProxyChallenge{};
              f.ProxyChallenge->Endpoint = "proxy:3128";
              f.ProxyChallenge->Schemes = std::vector<report::ProxyAuthScheme>{{"Basic", "r"}};
            }),
            "proxy:3128");
  EXPECT_EQ(with([](Finding& f) {
              f.ProxyStack = report::ProxyStack{};
              f.ProxyStack->BypassRules = std::vector<report::ProxyBypassRule>{{"curl", true}};
            }),
            "curl: direct");
  // A payload with nothing filled in gives an empty value, not a placeholder.
  EXPECT_EQ(with([](Finding& f) { f.TrustStore = report::TrustStore{}; }), "");
}

// A finding folds into the list of unset names only if it says nothing more than that. The three
// copies each change one thing, the source, the summary or the Set flag, and each change alone
// must keep the finding as a row of its own.
TEST(FindingText, NotSetFolding) {
  Finding unset;
  unset.Kind = FindingKind::EnvironmentVariable;
  unset.Source = report::Source::Default;
  unset.Summary = report::NotSetSummary("HTTP_PROXY");
  unset.EnvironmentVariable = report::EnvironmentVariable{"HTTP_PROXY", "", false, false};
  Finding detected = unset;
  detected.Source = report::Source::Detected;
  Finding other_summary = unset;
  other_summary.Summary = "HTTP_PROXY is not set here";
  Finding set_empty = unset;
  set_empty.EnvironmentVariable->Set = true;

  EXPECT_TRUE(SaysOnlyNotSet(unset));
  for (const Finding* f : {&detected, &other_summary, &set_empty}) EXPECT_FALSE(SaysOnlyNotSet(*f));

  // The foldable finding sits in the middle, so the result also shows that the remaining rows keep
  // their order: detected first, other_summary second.
  NotSetSplit split = SplitNotSet({detected, unset, other_summary});
  // This one is an assertion that stops the test, since the next line indexes the second row.
  ASSERT_EQ(split.rows.size(), 2u);
  EXPECT_EQ(split.rows[1].Summary, "HTTP_PROXY is not set here");
  EXPECT_EQ(split.not_set, std::vector<std::string>{"HTTP_PROXY"});
}

}  // namespace
}  // namespace vantrel::adapter::render
