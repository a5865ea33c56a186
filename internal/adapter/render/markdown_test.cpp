/*
 * Checks the Markdown form at three levels: the escaping helpers on short tables of input and
 * expected text, small reports changed by hand, and the full report against a golden file. The
 * tests of small reports start from MinimalReport, render it and look for exact pieces together
 * with the line feeds around them, so a lost blank line fails as well as a wrong word. On most
 * failures the whole document is printed, as a missing piece alone says little.
 */
#include "internal/adapter/render/markdown.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/report_fixture_test_support.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::Env;
using testing::ExpectWritersErrorComesBack;
using testing::Finding;
using testing::FindingKind;
using testing::FullReport;
using testing::ID;
using testing::MinimalReport;
using testing::Rendered;
using testing::Status;

TEST(MdText, EscapesOnlyWhatMarkdownReads) {
  struct Case {
    std::string in, want;
  };
  // The literals double each backslash once more: in the first case a single backslash goes in and
  // two come out.
  for (const Case& c : std::vector<Case>{
           {"a\\b", "a\\\\b"},
           {"`*[]<>|", "\\`\\*\\[\\]\\<\\>\\|"},
           {"snake_case #1 +2 -3", "snake_case #1 +2 -3"},
           // Escapes written by Visible get their backslash doubled, once.
           {"line\nbreak", "line\\\\u000abreak"},
           {"\xff", "\\\\xff"},
       }) {
    EXPECT_EQ(MdText(c.in), c.want) << c.in;
  }
}

TEST(MdCode, FenceAndMarginFollowTheBackticks) {
  struct Case {
    std::string in, want;
  };
  // The fence follows the longest run, the margin the edges. In a`b the run is 1, so the fence is
  // 2, and the inner backtick needs no margin. In a``b` the run is 2, so the fence is 3, and the
  // backtick at the end calls for a space on both sides.
  for (const Case& c : std::vector<Case>{
           {"", "``"},
           {"plain", "`plain`"},
           {"a`b", "``a`b``"},
           {"a``b`", "``` a``b` ```"},
           {"`x", "`` `x ``"},
           {"a|b*[c]", "`a\\|b*[c]`"},
           {"tab\there", "`tab\\u0009here`"},
       }) {
    EXPECT_EQ(MdCode(c.in), c.want) << c.in;
  }
}

TEST(FencedBlock, NeverFewerThanThreeBackticks) {
  EXPECT_EQ(FencedBlock("update-ca-certificates"), "```\nupdate-ca-certificates\n```\n");
  // The longest run is 3, so the fence grows to 4; the single backticks around y do not matter.
  EXPECT_EQ(FencedBlock("echo ```x``` `y`"), "````\necho ```x``` `y`\n````\n");
  // A line feed in the text is shown as an escape, so the content stays on one line between the
  // fences.
  EXPECT_EQ(FencedBlock("a\nb"), "```\na\\u000ab\n```\n");
}

TEST(Markdown, WritersErrorComesBackUnchanged) {
  ExpectWritersErrorComesBack(Markdown{}, MinimalReport());
}

TEST(Markdown, MinimalDocument) {
  // Compared whole, which pins each blank line between the sections. The layer has no findings, so
  // no subsection stands between the table and the notes.
  EXPECT_EQ(Rendered(Markdown{}, MinimalReport()),
            "# vantrel 0.3.0 - https://example.com\n"
            "\n"
            "1970-01-01T00:00:00Z - linux/amd64 - privilege: user - took 0s\n"
            "\n"
            "## Verdict\n"
            "\n"
            "**PASS** - Everything passed.\n"
            "\n"
            "exit 0 OK\n"
            "\n"
            "## Layers\n"
            "\n"
            "| Layer | | Status | Reason | Detail |\n"
            "|---|---|---|---|---|\n"
            "| L0 | Context | PASS |  |  |\n"
            "\n"
            "## Notes\n"
            "\n"
            "nothing was skipped and nothing was left undetermined\n"
            "\n"
            "---\n"
            "\n"
            "This report contains internal names and paths. Read it before pasting it anywhere.\n");
}

TEST(Markdown, UnregisteredNamesLeaveTheirPlacesEmpty) {
  report::Report r = MinimalReport();
  // Neither this code nor the layer L9 below has a name, so what is expected is the number or
  // identifier, its separator and then nothing.
  r.Verdict.ExitCode = core::exitcode::Code(42);
  r.Layers = std::vector<report::LayerResult>{{ID("L9"), Status::Pass, {}, "", std::vector<Finding>{Env("X", "1")}}};
  std::string doc = Rendered(Markdown{}, r);
  // The space before the line feed comes from the format and is expected.
  EXPECT_NE(doc.find("\nexit 42 \n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("| L9 |  | PASS |  |  |\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\n### L9 \n\n- X is set  `1`  *(detected)*\n"), std::string::npos) << doc;
}

TEST(Markdown, OnlyLayersWithFindingsGetSubsections) {
  report::Report r = MinimalReport();
  // Three states of the findings: variables that are not set, an empty list and no list. The last
  // two must look the same in the document.
  r.Layers = std::vector<report::LayerResult>{
      {ID::L0, Status::Pass, {}, "", std::vector<Finding>{Env("HTTP_PROXY", std::nullopt), Env("NO_PROXY", std::nullopt)}},
      {ID::L1, Status::Pass, {}, "", std::vector<Finding>{}},
      {ID::L2, Status::Pass, {}, "", std::nullopt},
  };
  std::string doc = Rendered(Markdown{}, r);
  // Both variables share one item, and the notes heading right behind it shows that nothing else
  // was written for the layer.
  EXPECT_NE(doc.find("\n### L0 Context\n\n- not set *(default)*: HTTP_PROXY, NO_PROXY\n\n## Notes"), std::string::npos)
      << doc;
  // The number signs are part of the search, because L1 and L2 still have their rows in the table.
  EXPECT_EQ(doc.find("### L1"), std::string::npos);
  EXPECT_EQ(doc.find("### L2"), std::string::npos);
}

TEST(Markdown, ControlCharactersNeverBreakARowOrAnItem) {
  report::Report r = MinimalReport();
  // Puts a line feed, a bar, an escape character and a carriage return into a table cell, a
  // summary and a value, which take different ways through the escaping.
  r.Layers = std::vector<report::LayerResult>{
      {ID::L0, Status::Warn, {}, "two\nlines | and a bar", std::vector<Finding>{Env("A\x1b[31m", "x\ry")}}};
  std::string doc = Rendered(Markdown{}, r);
  // In the cell the backslash of the visible escape is doubled and the bar gets one of its own.
  EXPECT_NE(doc.find("| L0 | Context | WARN |  | two\\\\u000alines \\| and a bar |\n"), std::string::npos) << doc;
  // The summary goes through MdText and doubles its backslash; the value goes through MdCode,
  // where a backslash stays single.
  EXPECT_NE(doc.find("- A\\\\u001b\\[31m is set  `x\\u000dy`  *(detected)*\n"), std::string::npos) << doc;
  // Searched in the whole document, so a raw control character fails the test wherever it appears.
  EXPECT_EQ(doc.find('\x1b'), std::string::npos);
  EXPECT_EQ(doc.find('\r'), std::string::npos);
}

TEST(Markdown, ChainNamesItemFollowsNamesLine) {
  report::Report r = MinimalReport();
  Finding shake{FindingKind::TLSHandshake, "presented", report::Source::Detected};
  shake.TLSHandshake = report::TLSHandshake{};
  // Neither certificate has names, so the pair shows that the answer depends on which of them is a
  // CA.
  shake.TLSHandshake->Chain = std::vector<report::Certificate>{
      testing::Cert("CN=leaf", "CN=root", {}, false, 1), testing::Cert("CN=root", "CN=root", {}, true, 2)};
  // A chain that is there but empty: the finding keeps its line and gets no nested items.
  Finding empty_chain{FindingKind::TLSHandshake, "nothing presented", report::Source::Detected};
  empty_chain.TLSHandshake = report::TLSHandshake{};
  empty_chain.TLSHandshake->Chain = std::vector<report::Certificate>{};
  r.Layers = std::vector<report::LayerResult>{{ID::L4, Status::Pass, {}, "", std::vector<Finding>{shake, empty_chain}}};
  std::string doc = Rendered(Markdown{}, r);
  EXPECT_NE(doc.find("  - 1. CN=leaf\n    - names: `none presented`\n    - issued by: `CN=root`\n"), std::string::npos)
      << doc;
  // The issuer follows the title at once, so the root has no names item.
  EXPECT_NE(doc.find("  - 2. CN=root (CA)\n    - issued by: `CN=root`\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("    - valid: `2024-12-31T22:00:00Z` to `2027-01-01T23:59:59Z`\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("- nothing presented  *(detected)*\n\n## Notes"), std::string::npos) << doc;
}

TEST(MarkdownGolden, FullReport) {
  // A change of wording or spacing in the renderer needs report.md to change with it.
  testing::ExpectGolden("markdown", "report.md", Rendered(Markdown{}, testing::FullReport()));
}

}  // namespace
}  // namespace vantrel::adapter::render
