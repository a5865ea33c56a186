/*
 * Tests of turning a saved JSON report back into a report and of the exact text each refusal
 * gives. Most cases start from the encoded form of one full report, change a value, a member or
 * the layout in its tree of values, and compare the whole message, so any rewording of a refusal
 * has to be repeated here. The cases also fix which problem wins when a document has several: the
 * schema version comes before the shape, and a number its field cannot hold comes before values
 * that do not convert. Accepted documents are encoded again or read field by field, and the last
 * test covers the shortening of long error lists.
 */
#include "internal/adapter/render/read_saved.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/json_test_support.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::At;
using testing::Changed;
using testing::DocumentOf;
using testing::ExpectJqReads;
using testing::Full;
using testing::Value;
namespace jsontext = tool::jsontext;

// Stands in for a message when Decode succeeds, so a document accepted by mistake shows up as a
// plain text difference in the failed comparison.
const std::string kAccepted = "<accepted>";

// The refusal's text, or kAccepted.
std::string Refusal(std::string_view document) {
  auto r = Decode(document);
  // The error may be read only when the result holds no report, hence the test on r first.
  return r ? kAccepted : r.error().Message();
}

// The unedited report as text. It serves both as input to Decode and as the output expected when a
// decoded report is encoded again.
std::string Saved() {
  std::string text = Encode(Full()).value();
  ExpectJqReads(text);
  return text;
}

// Shared by four cases: a null document, an empty object, and a schema_version that is a number or
// a list.
const std::string kNoVersion =
    "it carries no schema_version, so nothing in it says it is a report vantrel wrote";
// Starts with a comma because it is appended directly after the quoted name of the undeclared
// member.
const std::string kCarries =
    ", which the schema does not declare - a field nobody declared is a field nobody versioned";

std::string Differs(std::string_view place) {
  return fmt::format(
      "{} holds a value vantrel would write differently, so it is not a document vantrel wrote",
      place);
}

TEST(DecodeTest, RefusesTextThatIsNoUTF8Report) {
  const std::string report = Saved();
  // Both byte orders of the mark give this one message. The bytes after the mark are still the
  // UTF-8 report, so the mark alone is enough for the refusal.
  const std::string utf16 =
      "it is UTF-16 text, and vantrel writes UTF-8. Windows PowerShell 5.1 writes UTF-16 when "
      "output is redirected "
      "with >, so save the report with --out instead";
  struct Case {
    std::string document;
    std::string want;
  };
  // The cases move from bytes to text to JSON to version. A bad byte between spaces is reported as
  // bad UTF-8, not as bad JSON, and a whole report followed by {} is not JSON because something
  // follows the first value. A null document is treated like {}, while a list or string is called
  // no object. A null schema_version reads as the version "", but the number 2.5 counts as none at
  // all. In the last case tool is a number, yet only the old version is mentioned.
  const std::vector<Case> cases{
      {"\xFF\xFE" + report, utf16},
      {"\xFE\xFF" + report, utf16},
      {"", "it is empty"},
      {"\xEF\xBB\xBF", "it is empty"},
      {" \n\t\r\n", "it is empty"},
      {"\xEF\xBB\xBF \xE3\x80\x80\xC2\x85\n",
       "it is empty"},  // U+3000 and U+0085 are white space too
      {"{\"schema_version\": \"2.5\xff\"}",
       "it is not UTF-8 text, and every report vantrel writes is"},
      {" \xff ", "it is not UTF-8 text, and every report vantrel writes is"},
      {"{", "it is not JSON. Save a report with --json, or with --format json"},
      {report + "{}", "it is not JSON. Save a report with --json, or with --format json"},
      {"[]", "it is JSON but not an object, and a report is one"},
      {"\"2.5\"", "it is JSON but not an object, and a report is one"},
      {"null", kNoVersion},
      {"{}", kNoVersion},
      {R"({"schema_version": 2.5})", kNoVersion},
      {R"({"schema_version": ["2.5"]})", kNoVersion},
      {R"({"schema_version": null})",
       R"(it was written with report schema "" and this vantrel writes "2.5". Write it again with the vantrel )"
       "that saved it - its tool.version names which one"},
      {R"({"schema_version": "2.4", "tool": 1})",
       R"(it was written with report schema "2.4" and this vantrel writes "2.5". Write it again with the vantrel )"
       "that saved it - its tool.version names which one"},
  };
  // The start of the document identifies the failing case. Cutting from position 0 is valid even
  // for the empty document, and quoting keeps stray bytes readable.
  for (const Case& c : cases)
    EXPECT_EQ(Refusal(c.document), c.want) << base::Quote(c.document.substr(0, 40));
}

TEST(DecodeTest, AMarkOfUTF8IsDropped) {
  const std::string report = Saved();
  auto plain = Decode(report);
  auto marked = Decode("\xEF\xBB\xBF" + report);
  ASSERT_TRUE(plain) << plain.error().Message();
  ASSERT_TRUE(marked) << marked.error().Message();
  // Comparing with the text that had no mark shows that the three bytes leave no trace in the
  // report.
  EXPECT_EQ(Encode(*marked).value(), report);
}

TEST(DecodeTest, RefusesADocumentOfAnotherShape) {
  // The added member holds null, and is refused all the same: its presence counts, not its value.
  const std::string extra = Changed(
      [](Value& d) { At(d, "layers.4.findings.0.tls_handshake").Add("ja3", Value::Null()); });
  EXPECT_EQ(
      Refusal(extra),
      "it does not have the shape of a report of schema 2.5:\nlayers[4].findings[0].tls_handshake "
      "carries \"ja3\"" +
          kCarries);

  // Seven problems: the first five in sorted order and a count of the rest.
  const std::string seven = Changed([](Value& d) {
    // Added from g down to a, so the expected a to e can only come from sorting and not from
    // document order. Seven problems less the five shown leave "and 2 more".
    for (const char* name : {"g", "f", "e", "d", "c", "b", "a"}) d.Add(name, Value::Null());
  });
  std::string want = "it does not have the shape of a report of schema 2.5:";
  for (const char* name : {"a", "b", "c", "d", "e"})
    want += fmt::format("\nthe document carries \"{}\"{}", name, kCarries);
  EXPECT_EQ(Refusal(seven), want + "\nand 2 more");
}

TEST(DecodeTest, RefusesANumberItsFieldCannotHold) {
  struct Case {
    std::string path;
    Value value;
    std::string want;
  };
  // Spelling decides what a whole number is: 2e3 and 4.0 have whole values and are still refused.
  // The range cases sit just outside their fields: 65536 is one more than 16 bits hold, and -1 is
  // below zero. 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits.
  const std::vector<Case> cases{
      {"run.duration_ms", Value::Number("1.5"),
       "run.duration_ms is 1.5, which is not a whole number"},
      {"run.duration_ms", Value::Number("2e3"),
       "run.duration_ms is 2e3, which is not a whole number"},
      {"layers.3.findings.0.tcp_connect.port", Value::Number("99999999999999999999"),
       "layers[3].findings[0].tcp_connect.port is 99999999999999999999, which is out of range"},
      {"layers.4.findings.0.tls_handshake.cipher_suite", Value::Int(65536),
       "layers[4].findings[0].tls_handshake.cipher_suite is 65536, which is out of range"},
      {"layers.4.findings.0.tls_handshake.cipher_suite", Value::Int(-1),
       "layers[4].findings[0].tls_handshake.cipher_suite is -1, which is out of range"},
      {"verdict.exit_code", Value::Number("4.0"),
       "verdict.exit_code is 4.0, which is not a whole number"},
      // The model's exit code is an int: a wider number is not cut to fit.
      {"verdict.exit_code", Value::Int(4294967297),
       "verdict.exit_code is 4294967297, which is out of range"},
  };
  for (const Case& c : cases) {
    // Conversion problems elsewhere wait: the wrong kind ends the reading first.
    const std::string doc = Changed([&](Value& d) {
      At(d, "run.started_at") = Value::String("later");
      At(d, c.path) = c.value;
    });
    // The message holds one problem and no list, so the bad started_at must leave no line of its
    // own.
    EXPECT_EQ(Refusal(doc), "it holds a value of the wrong kind for a report: " + c.want);
  }
}

TEST(DecodeTest, CollectsValuesThatDoNotConvertInTheOrderMet) {
  const std::string lead = "it holds values that are not what they claim to be:\n";
  const std::string chain = "layers.4.findings.0.tls_handshake.chain.";
  // The edits are made out of order, certificate 1 before 0 and not_after before not_before, to
  // show that the messages follow the reading. They are not sorted either, since started_at comes
  // before duration_ms. There are exactly five problems, the most that are shown without a count.
  // 2026-02-30 has the form of a date but names no day, and 2026-01-01 lacks a time.
  const std::string doc = Changed([&](Value& d) {
    At(d, "run.started_at") = Value::String("2026-02-30T00:00:00Z");
    At(d, "run.duration_ms") = Value::Int(-1);
    At(d, chain + "1.not_after") = Value::String("");
    At(d, chain + "0.not_after") = Value::String("soon");
    At(d, chain + "0.not_before") = Value::String("2026-01-01");
  });
  EXPECT_EQ(
      Refusal(doc),
      lead +
          "run.started_at is not a time: \"2026-02-30T00:00:00Z\"\n"
          "run.duration_ms is -1, which is not a length of time a run can take\n"
          "layers[4].findings[0].tls_handshake.chain[0].not_before is not a time: \"2026-01-01\"\n"
          "layers[4].findings[0].tls_handshake.chain[0].not_after is not a time: \"soon\"\n"
          "layers[4].findings[0].tls_handshake.chain[1].not_after is not a time: \"\"");

  // A span counts nanoseconds in 64 bits, at most 9223372036854775807. This many milliseconds
  // would need 9223372036855000000, just too many; one millisecond less gives 9223372036854000000
  // and fits.
  const std::string beyond =
      Changed([](Value& d) { At(d, "run.duration_ms") = Value::Int(9223372036855); });
  EXPECT_EQ(
      Refusal(beyond),
      lead + "run.duration_ms is 9223372036855, which is not a length of time a run can take");
  // The longest run a span can hold reads back and writes back as it was.
  const std::string longest =
      Changed([](Value& d) { At(d, "run.duration_ms") = Value::Int(9223372036854); });
  auto r = Decode(longest);
  ASSERT_TRUE(r) << r.error().Message();
  EXPECT_EQ(r->Run.Duration, std::chrono::milliseconds(9223372036854));
}

TEST(DecodeTest, RefusesAReportThatBreaksTheRules) {
  // Zero is a valid exit code by itself, so only the comparison of the verdict with its rows can
  // refuse it.
  const std::string one = Changed([](Value& d) { At(d, "verdict.exit_code") = Value::Int(0); });
  EXPECT_EQ(Refusal(one),
            "it breaks the rules every report keeps:\nthe verdict carries exit code OK while the "
            "rows beneath it call "
            "for DIAGNOSIS");

  // Seven edits give nine problems, five shown and four counted, so some edits break more than one
  // rule. A new rule that these values break changes the count below.
  const std::string many = Changed([](Value& d) {
    At(d, "tool.name") = Value::String("");
    At(d, "tool.version") = Value::String("");
    At(d, "run.target") = Value::String("");
    At(d, "run.privilege_level") = Value::String("root");
    At(d, "run.platform.os") = Value::String("");
    At(d, "verdict.sentence") = Value::String("");
    At(d, "verdict.status") = Value::String("fine");
  });
  const std::string got = Refusal(many);
  EXPECT_TRUE(
      got.starts_with("it breaks the rules every report keeps:\nthe report does not name the tool"))
      << got;
  EXPECT_TRUE(got.ends_with("\nand 4 more")) << got;
  // Six line breaks make seven lines: the lead, five problems and the count.
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 6) << got;
}

TEST(DecodeTest, RefusesWhatTheWriterWouldWriteDifferently) {
  struct Case {
    std::string path;
    Value value;
    std::string place;
  };
  // These values can be read, but writing the report again would not give the same value. The
  // first two name the very instant the report starts at, 10:15:02.25 UTC, and are refused for the
  // +02:00 offset and for the extra zero in .250. In the same way -0 is a whole number, but not
  // the way zero is written. Several others are an empty string or false that the writer would not
  // put there; the chain_complete case belongs to a handshake that has no chain.
  const std::vector<Case> cases{
      {"run.started_at", Value::String("2026-03-01T12:15:02.25+02:00"), "run.started_at"},
      {"run.started_at", Value::String("2026-03-01T10:15:02.250Z"), "run.started_at"},
      {"run.duration_ms", Value::Number("-0"), "run.duration_ms"},
      {"layers.2.name", Value::String("Proxies"), "layers[2].name"},
      {"layers.1.detail", Value::String(""), "layers[1].detail"},
      {"layers.0.findings.2.environment_variable.value", Value::String(""),
       "layers[0].findings[2].environment_variable.value"},
      {"layers.4.findings.2.tls_handshake.chain_complete", Value::Bool(false),
       "layers[4].findings[2].tls_handshake.chain_complete"},
      {"layers.4.findings.0.tls_handshake.chain.0.not_before",
       Value::String("2026-01-01T00:00:00.5Z"),
       "layers[4].findings[0].tls_handshake.chain[0].not_before"},
      {"notes.0.layer", Value::String(""), "notes[0].layer"},
  };
  for (const Case& c : cases) {
    const std::string doc = Changed([&](Value& d) { At(d, c.path) = c.value; });
    EXPECT_EQ(Refusal(doc), Differs(c.place)) << c.path;
  }
}

TEST(DecodeTest, OrderLayoutAndEscapesDoNotMatter) {
  // Only the order of members changes here, at the top level and inside run. The compact form
  // below then changes the white space as well.
  Value doc = DocumentOf(Full());
  std::reverse(doc.Members.begin(), doc.Members.end());
  std::reverse(At(doc, "run").Members.begin(), At(doc, "run").Members.end());
  std::string text = jsontext::Compact(doc).value();
  // Letters written as escapes read as the letters.
  const std::size_t at = text.find("\"vantrel\"");
  // Without this stop, a missing name would make the replace below throw instead of failing the
  // test.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, R"("\u0076antrel")");
  ExpectJqReads(text);
  auto r = Decode(text);
  ASSERT_TRUE(r) << r.error().Message();
  EXPECT_EQ(Encode(*r).value(), Saved());
}

TEST(DecodeTest, AFindingInAnotherOrderIsReadAsTheOthers) {
  Value doc = DocumentOf(Full());
  // With its members reversed, the finding shows that reading may not rely on any one of them
  // coming first.
  Value& finding = At(doc, "layers.4.findings.0");
  std::reverse(finding.Members.begin(), finding.Members.end());
  auto r = Decode(jsontext::Indent(doc).value());
  ASSERT_TRUE(r) << r.error().Message();
  EXPECT_EQ(Encode(*r).value(), Saved());
}

TEST(DecodeTest, ARepeatedNameIsRefusedByItsPointer) {
  // vantrel writes every name once; a repeated one would silently drop a value.
  const std::string target = Changed([](Value& d) {
    // The extra target goes in front, so the original is still the last value. The document is
    // refused even though taking the last value would give the right report.
    At(d, "run").Members.insert(At(d, "run").Members.begin(),
                                jsontext::Member{"target", Value::String("https://other.example/")});
  });
  EXPECT_EQ(Refusal(target),
            "it does not have the shape of a report of schema 2.5:\n"
            "/run/target is given twice, and vantrel writes every member once");

  // Pointers escape the slash as ~1 and the tilde as ~0, so a/b~c becomes a~1b~0c. Repeated and
  // undeclared members share one sorted list, where "/" sorts before letters. The name a/b~c is
  // given twice but is listed as undeclared only once, and no line complains that the first run is
  // a string.
  const std::string nested = Changed([](Value& d) {
    d.Members.insert(d.Members.begin(), jsontext::Member{"run", Value::String("not a run")});
    At(d, "layers.0").Add("a/b~c", Value::Null());
    At(d, "layers.0").Add("a/b~c", Value::Null());
  });
  EXPECT_EQ(Refusal(nested),
            "it does not have the shape of a report of schema 2.5:\n"
            "/layers/0/a~1b~0c is given twice, and vantrel writes every member once\n"
            "/run is given twice, and vantrel writes every member once\n"
            "layers[0] carries \"a/b~c\"" + kCarries);

  // The schema version is read first, by its last value.
  const std::string last_bad =
      Changed([](Value& d) { d.Add("schema_version", Value::String("2.4")); });
  EXPECT_TRUE(Refusal(last_bad).starts_with(R"(it was written with report schema "2.4")"));
}

TEST(DecodeTest, ReadsBackWhatTheDocumentCarries) {
  auto r = Decode(Saved());
  ASSERT_TRUE(r) << r.error().Message();
  // A reference into r, so r has to outlive every use of rows below.
  const auto& rows = *r->Layers;
  // Times keep the offset they were written with; the start is UTC.
  EXPECT_EQ(r->Run.StartedAt, base::Instant::FromCivil(2026, 3, 1, 10, 15, 2, 250000000));
  EXPECT_EQ(r->Run.Duration, std::chrono::milliseconds(2));
  EXPECT_EQ(r->Run.Platform.Container, report::Tristate::No);
  EXPECT_FALSE(rows[1].Findings->empty());
  EXPECT_TRUE(rows[1].Reason.Empty());
  const report::TLSHandshake& first = *(*rows[4].Findings)[0].TLSHandshake;
  EXPECT_EQ(first.CipherSuite, 0x1301);
  // No value is distinct from false here: an absent answer must not come back as a mismatch.
  EXPECT_FALSE(first.MatchesFirstAddress.has_value());
  ASSERT_TRUE(first.Chain.has_value());
  EXPECT_EQ(first.Chain->at(0).NotAfter, base::Instant::FromCivil(9999, 12, 31, 23, 59, 59));
  // A list that is present but empty must stay apart from a missing one, so both conditions are
  // checked.
  EXPECT_TRUE(first.Chain->at(1).DNSNames.has_value() && first.Chain->at(1).DNSNames->empty());
  for (const auto& c : *first.Chain) EXPECT_FALSE(c.SelfSigned);
  const report::TLSHandshake& incomplete = *(*rows[4].Findings)[2].TLSHandshake;
  // A handshake without a chain reads back with no list at all, and its cipher suite is zero.
  EXPECT_FALSE(incomplete.Chain.has_value());
  EXPECT_EQ(incomplete.CipherSuite, 0);
  const report::TrustStore& store = *(*rows[5].Findings)[1].TrustStore;
  EXPECT_EQ(store.FileEnd, report::FileEnd::NotKnown);
  EXPECT_EQ(store.Fix->Placeholders, std::vector<std::string>{"ISSUER.pem"});
  EXPECT_EQ((*rows[5].Findings)[2].TrustStore->DefersTo->Runtime, "system-store");
  const report::EnvironmentVariable& unset = *(*rows[0].Findings)[2].EnvironmentVariable;
  // Set is what tells an unset variable from one set to the empty string, since Value is empty in
  // both.
  EXPECT_FALSE(unset.Set);
  EXPECT_EQ(unset.Value, "");
  const report::PACScript& script = *(*rows[2].Findings)[2].PACScript;
  EXPECT_EQ(script.Asked, std::vector<std::string>{"example.com"});
  EXPECT_EQ(script.Caveats, std::vector<std::string>{});
  EXPECT_EQ((*rows[2].Findings)[0].ProxyStack->AutoDetect, report::Tristate::Yes);
  EXPECT_EQ(r->Notes->at(1).Reason, core::status::Reason::Timeout);
}

TEST(FewOfTest, CutsSixOrMoreProblemsToFiveAndACount) {
  // Joins n separate errors, p1 to pn, so the number of problems is known exactly.
  auto list = [](int n) {
    std::vector<base::Error> errors;
    for (int i = 1; i <= n; ++i) errors.push_back(base::Errorf("p{}", i));
    return base::Error::Join(errors);
  };
  // Five is the longest list left alone; with six, the count line appears and stands for a single
  // problem.
  EXPECT_EQ(FewOf(list(5)).Message(), "p1\np2\np3\np4\np5");
  EXPECT_EQ(FewOf(list(6)).Message(), "p1\np2\np3\np4\np5\nand 1 more");
  const base::Error cut = FewOf(list(9));
  EXPECT_EQ(cut.Message(), "p1\np2\np3\np4\np5\nand 4 more");
  EXPECT_EQ(cut.Cause().Joined().size(), 9u) << "the whole list stays reachable";
  // Six lines in one error are still one problem. Only joined errors are counted, and this one
  // comes back as the same error.
  const base::Error single = base::Error::New("one\ntwo\nthree\nfour\nfive\nsix");
  EXPECT_TRUE(FewOf(single).SameAs(single));
}

}  // namespace
}  // namespace vantrel::adapter::render
