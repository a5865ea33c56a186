/*
 * Feeds judge and excerpt with made-up results and compares whole values. The report helper writes
 * a document that passes every test of judge unless an argument changes it, ran wraps text and
 * exit code into a Process, and with alters one further field or two. The table of troubles
 * follows the order of the tests in judge, and the later tests cover accepted reports and the
 * cleaning of printed text.
 */
#include "internal/gui/flow/judge.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "internal/base/context.hpp"

namespace vantrel::gui::flow {
namespace {

constexpr std::string_view kVersion = "0.3.0";

// A report as vantrel --json writes it, as far as the judge reads it.
std::string report(std::string_view schema = "2.5", std::string_view version = "0.3.0",
                   std::string_view exitCode = "0", std::string_view verdictLayer = "\"L4\"",
                   std::string_view layers = R"([{"id":"L0"},{"id":"L1"},{"id":"L2"},)"
                                             R"({"id":"L3"},{"id":"L4"},{"id":"L5"}])") {
  // Doubled braces are literal ones to fmt. The exit code, the verdict's layer and the layers go
  // in unquoted, so a case can pass null, 4.5 or a list; a layer name therefore brings its own
  // quotes.
  return fmt::format(
      R"({{"schema_version":"{}","tool":{{"name":"vantrel","version":"{}"}},)"
      R"("verdict":{{"status":"PASS","exit_code":{},"layer":{}}},"layers":{}}})",
      schema, version, exitCode, verdictLayer, layers);
}

Process ran(std::string out, int code = 0) {
  Process p;
  p.Program = "/opt/v/vantrel";
  p.Out = std::move(out);
  p.Code = code;
  return p;
}

// The Process is taken by value and returned changed, so a table entry can be written as a single
// expression.
template <class F>
Process with(Process p, F change) {
  change(p);
  return p;
}

TEST(Judge, FirstTestThatHoldsDecides) {
  const base::Error denied = base::Error::New("permission denied.");
  // Fields that an entry does not name keep their defaults, and whole troubles are compared, so a
  // field that judge sets needlessly fails as well. Entries meeting two conditions at once fix the
  // order: a missing program wins over a passed deadline, and another version wins over another
  // schema. The overrun uses a wrapped error to show that the cause is looked for inside it.
  const struct {
    const char* name;
    Process process;
    Trouble want;
  } cases[] = {
      {"missing, even past the deadline",
       with(ran(""), [](Process& p) { p.Missing = true; p.Stopped = base::DeadlineExceeded; }),
       {.Kind = Kind::Missing, .Program = "/opt/v/vantrel"}},
      {"not started", with(ran(""), [&](Process& p) { p.StartFailed = denied; }),
       {.Kind = Kind::NotStarted, .Program = "/opt/v/vantrel", .Said = "permission denied."}},
      {"overran, even with a report",
       with(ran(report()), [](Process& p) { p.Stopped = base::Wrapf(base::DeadlineExceeded, "x: {}", base::DeadlineExceeded); }),
       {.Kind = Kind::Overran, .Limit = 2.5}},
      {"refused with 2", ran("", 2), {.Kind = Kind::Refused, .Code = 2}},
      {"refused with 3", ran("", 3), {.Kind = Kind::Refused, .Code = 3}},
      {"crashed with 1", ran("", 1), {.Kind = Kind::Crashed, .Code = 1}},
      {"crashed with 4", ran("", 4), {.Kind = Kind::Crashed, .Code = 4}},
      {"crashed with 143", ran("", 143), {.Kind = Kind::Crashed, .Code = 143}},
      {"crashed by a signal", ran("", -1), {.Kind = Kind::Crashed, .Code = -1}},
      {"cancelled is no overrun", with(ran("", 1), [](Process& p) { p.Stopped = base::Canceled; }),
       {.Kind = Kind::Crashed, .Code = 1}},
      {"too long, even when the kept part reads",
       with(ran(report()), [](Process& p) { p.OutTooLong = true; }), {.Kind = Kind::TooLong}},
      {"not JSON", ran("vantrel: oops\n"), {.Kind = Kind::NotAReport}},
      {"a JSON array", ran("[1]"), {.Kind = Kind::NotAReport}},
      {"the JSON null", ran("null"), {.Kind = Kind::NoHead}},
      {"an object without versions", ran(R"({"layers":[]})"), {.Kind = Kind::NoHead}},
      {"no tool version", ran(R"({"schema_version":"2.5","tool":{}})"), {.Kind = Kind::NoHead}},
      {"an empty schema version", ran(report("")), {.Kind = Kind::NoHead}},
      {"another version, whatever the schema", ran(report("2.4", "0.2.9")),
       {.Kind = Kind::OtherVersion, .Theirs = "0.2.9", .Ours = "0.3.0"}},
      {"another schema", ran(report("2.4")),
       {.Kind = Kind::OtherSchema, .Theirs = "2.4", .Ours = "2.5"}},
      {"a whole document that does not decode", ran(report("2.5", "0.3.0", "4.5")),
       {.Kind = Kind::NotAReport}},
      {"another exit code", ran(report("2.5", "0.3.0", "4"), 0),
       {.Kind = Kind::OtherExit, .Code = 0, .Reported = 4}},
      {"no layers", ran(report("2.5", "0.3.0", "0", "null", "[]")), {.Kind = Kind::NoLayers}},
  };
  for (const auto& c : cases) {
    const Outcome got = judge(c.process, kVersion, 2.5);
    ASSERT_TRUE(got.Trouble) << c.name;
    Trouble want = c.want;
    // The reader's wording is not fixed here, only that there is some; copying it into `want` lets
    // the comparison below still check the other fields.
    if (want.Kind == Kind::NotAReport) {
      EXPECT_FALSE(got.Trouble->Said.empty()) << c.name;
      want.Said = got.Trouble->Said;
    }
    EXPECT_EQ(*got.Trouble, want) << c.name;
    // A trouble must leave the report side of the Outcome empty, even where the output held a
    // readable report.
    EXPECT_TRUE(got.Document.empty()) << c.name;
    EXPECT_TRUE(got.Report.Layers.empty()) << c.name;
  }
}

TEST(Judge, UnreadableOutputCarriesTheReadersWords) {
  // 4.5 is no whole number, so the head reads well and the full decoding fails, with a message
  // that names the field.
  const Outcome got = judge(ran(report("2.5", "0.3.0", "4.5")), kVersion, 60);
  ASSERT_TRUE(got.Trouble);
  EXPECT_NE(got.Trouble->Said.find("verdict.exit_code"), std::string::npos) << got.Trouble->Said;
}

TEST(Judge, AReportKeepsItsBytesAndOpensAtTheVerdictsLayer) {
  // L4 stands at index 4 of the six layers. A null, an empty name and the unknown L9 fall back to
  // 0, while L0 is found there.
  const struct {
    std::string_view layer;
    int open;
  } cases[] = {{"\"L4\"", 4}, {"null", 0}, {"\"\"", 0}, {"\"L9\"", 0}, {"\"L0\"", 0}};
  for (const auto& c : cases) {
    const std::string doc = report("2.5", "0.3.0", "5", c.layer);
    // The code has to match the 5 in the document, or judge would answer OtherExit.
    Process p = ran(doc, 5);
    // Text on standard error does not turn a good report into a trouble.
    p.Printed = "a warning\n";
    const Outcome got = judge(p, kVersion, 60);
    ASSERT_FALSE(got.Trouble) << c.layer;
    EXPECT_EQ(got.Document, doc);
    EXPECT_EQ(got.Open, c.open) << c.layer;
    EXPECT_EQ(got.Report.Layers.size(), 6u);
    EXPECT_EQ(got.Report.Verdict.ExitCode, 5);
  }
}

TEST(Judge, EveryTroubleCarriesTheExcerpt) {
  Process p = ran("", 2);
  p.Printed = "vantrel: flag provided but not defined: -x\n";
  EXPECT_EQ(judge(p, kVersion, 60).Trouble->Printed, "vantrel: flag provided but not defined: -x");
  // The same text must come through the first test as well as through the later one for empty
  // output.
  p.Missing = true;
  EXPECT_EQ(judge(p, kVersion, 60).Trouble->Printed, "vantrel: flag provided but not defined: -x");
}

// `end` follows the last line too, so numbered(1, 20) can be joined directly with the closing
// note, which stands on a line of its own.
std::string numbered(int from, int to, std::string_view end = "\n") {
  std::string s;
  for (int i = from; i <= to; ++i) s += fmt::format("line {}{}", i, end);
  return s;
}

TEST(Excerpt, CleansAndCutsWhatWasPrinted) {
  // Must equal the text that words::T gives for problem.printed.cut.
  const std::string cut = "(the rest is longer than this window shows)";
  // Two bad bytes in a row become one replacement character, but one that was already in the text
  // is kept beside the one made for the bad byte after it. The literal is split before the b
  // because a \x escape takes in every hex digit that follows.
  const struct {
    const char* name;
    std::string printed;
    bool more;
    std::string want;
  } cases[] = {
      {"25 lines keep 20", numbered(1, 25), false, numbered(1, 20) + cut},
      {"20 lines and 5 empty ones", numbered(1, 20) + "\n\n\n\n\n", false,
       numbered(1, 19) + "line 20"},
      {"CR LF", "a\r\nb\r\n", false, "a\nb"},
      {"cut at the collector, under 20 lines", "a\nb", true, "a\nb\n" + cut},
      {"only blank lines, even when cut", " \n\t\n\r\n", true, ""},
      {"nothing", "", false, ""},
      {"trailing blanks go, leading and inner empty lines stay", "\n  x \t\n\n y\r", false,
       "\n  x\n\n y"},
      {"a lone CR inside a line stays", "a\rb", false, "a\rb"},
      {"each run of bad bytes is one replacement", "a\xff\xfe" "b\xc3", false,
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"a replacement character itself stays one", "\xEF\xBF\xBD\xff", false,
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(excerpt(c.printed, c.more), c.want) << c.name;
}

}  // namespace
}  // namespace vantrel::gui::flow
