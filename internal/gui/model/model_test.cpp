/*
 * Feeds JSON text to Decode and ReadHead and compares what comes back. Accepted input is checked
 * as a whole struct through the defaulted operator==, refused input by its full error message. The
 * tests run mostly from tables: a loop asserts that the read succeeded or failed as the row
 * expects, then compares the value or message under the row's name or text. Two helpers wrap
 * findings text in a one-layer report and take that layer out again. The last test decodes the
 * built-in example and pins its layer counts and trust rows.
 */
#include "internal/gui/model/model.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::gui::model {
namespace {

// A report with one layer whose findings are `findings` (JSON text).
std::string WithFindings(const std::string& findings) {
  // `findings` goes in unquoted, so it must be a JSON value itself: an array, or the bare word
  // null as one case below passes. The tail closes what the literal opens, which is the layer, the
  // layers array and the report.
  return R"({"schema_version": "2.5", "layers": [{"id": "L5", "findings": )" + findings + "}]}";
}

// A failed decode is recorded as a test failure here and an empty Layer is returned, so that the
// caller can go on. A layer count other than one also gives the empty Layer but records nothing,
// which leaves it to the caller's comparisons to show it.
Layer OnlyLayer(const std::string& report) {
  auto r = Decode(report);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().Message());
  if (!r || r->Layers.size() != 1) return {};
  return r->Layers[0];
}

// One report holds a value for each field of Report beside members that have no field, such as
// started_at, notes, variant and placeholders. Layer L0 carries nulls for reason, detail and
// findings, which must come out as empty strings and an empty list.
TEST(ModelDecode, ReadsEveryFieldTheWindowShows) {
  const std::string text = R"({
    "schema_version": "2.5",
    "tool": {"name": "vantrel", "version": "0.3.0"},
    "run": {"started_at": "2026-03-01T10:15:02.25Z", "duration_ms": 4378, "target": "https://example.com",
            "privilege_level": "user", "platform": {"os": "linux", "arch": "amd64", "container": null},
            "redacted": false, "budget_exceeded": false},
    "verdict": {"status": "FAIL", "sentence": "It fails.", "layer": "L5", "exit_code": 4},
    "layers": [
      {"id": "L0", "name": "Context", "status": "PASS", "reason": null, "detail": null, "findings": null},
      {"id": "L5", "name": "Trust matrix", "status": "FAIL", "reason": "timeout", "detail": "curl refuses",
       "findings": [
         {"kind": "signing_authority", "summary": "who signed", "source": "derived", "trust_store": null,
          "signing_authority": {"issuer": "CN=A"}},
         {"kind": "trust_store", "summary": "dropped", "source": "detected", "trust_store": {
           "runtime": "curl", "instance": "/usr/bin/curl", "variant": "", "trust_anchor_count": 140,
           "trusts_presented_chain": false, "not_assessed": null, "selected_by": ["CURL_CA_BUNDLE", "PATH"],
           "fix": {"command": "cat <c> >> /etc/ca.crt", "placeholders": ["<c>"], "requires_elevation": true,
                   "elevation": "root owns it", "caveat": "a rebuild drops it"}}}]}],
    "notes": [{"kind": "reduced"}]
  })";
  auto r = Decode(text);
  // ASSERT rather than EXPECT, because the lines below dereference r. The streamed message is
  // evaluated only when the assertion fails, so error() is not asked of a result that holds a
  // report.
  ASSERT_TRUE(r.has_value()) << r.error().Message();
  // Fields not named here keep their defaults, and that is part of the check: L0 has no Reason,
  // Detail, Findings or Stores. The finding with a trust_store body shows up just as a Store, so
  // its summary "dropped" appears nowhere.
  const Report want{
      .Schema = "2.5",
      .Target = "https://example.com",
      .DurationMS = 4378,
      .Privilege = "user",
      .OS = "linux",
      .Arch = "amd64",
      .Version = "0.3.0",
      .Verdict = {.Status = "FAIL", .Sentence = "It fails.", .ExitCode = 4, .Layer = "L5"},
      .Layers = {{.ID = "L0", .Name = "Context", .Status = "PASS"},
                 {.ID = "L5",
                  .Name = "Trust matrix",
                  .Status = "FAIL",
                  .Reason = "timeout",
                  .Detail = "curl refuses",
                  .Findings = {{.Kind = "signing_authority", .Summary = "who signed"}},
                  .Stores = {{.Runtime = "curl",
                              .Instance = "/usr/bin/curl",
                              .Anchors = 140,
                              .Trust = TrustNo,
                              .ChosenBy = {"CURL_CA_BUNDLE", "PATH"},
                              .Command = "cat <c> >> /etc/ca.crt",
                              .NeedsAdmin = true,
                              .Elevation = "root owns it",
                              .Caveat = "a rebuild drops it"}}}}};
  // The defaulted operator== covers new fields by itself, so a field added to Report and filled
  // from this text fails here until `want` names it.
  EXPECT_EQ(*r, want);
  auto head = ReadHead(text);
  ASSERT_TRUE(head.has_value());
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping and would
  // split the macro's arguments at the comma between the two members.
  EXPECT_EQ(*head, (Head{.Schema = "2.5", .Version = "0.3.0"}));
}

// The trust_store body decides where a finding goes, not its kind. A "tcp_connect" with a body
// becomes a store, while a "trust_store" whose body is null stays plain. A null item in the array
// still counts as a finding, with an empty kind, which is why the order case ends in "".
TEST(ModelDecode, TellsTrustFromNotAssessedAndStoresFromFindings) {
  const struct {
    const char* name;
    std::string findings;
    std::vector<Trust> stores;
    std::vector<std::string> plain;  // kinds of the plain findings
  } cases[] = {
      {"true, false, null and absent",
       R"([{"trust_store": {"trusts_presented_chain": true}}, {"trust_store": {"trusts_presented_chain": false}},
           {"trust_store": {"trusts_presented_chain": null}}, {"trust_store": {}}])",
       {TrustYes, TrustNo, TrustNotAssessed, TrustNotAssessed},
       {}},
      {"a trust_store kind without its body is plain",
       R"([{"kind": "trust_store", "trust_store": null}])", {}, {"trust_store"}},
      {"any kind with the body is a store",
       R"([{"kind": "tcp_connect", "trust_store": {"trusts_presented_chain": true}}])", {TrustYes}, {}},
      {"the lists keep the report's order",
       R"([{"kind": "a"}, {"trust_store": {"trusts_presented_chain": false}}, {"kind": "b"}, null])",
       {TrustNo},
       {"a", "b", ""}},
      {"null findings", "null", {}, {}},
      {"a null body after an object clears it",
       R"([{"kind": "k", "trust_store": {"runtime": "git"}, "trust_store": null}])", {}, {"k"}},
  };
  // Each layer is flattened to two lists, trust values and plain kinds, so one comparison checks
  // the sorting, the order within each list and the count. A finding put in the wrong list fails
  // both.
  for (const auto& c : cases) {
    const Layer l = OnlyLayer(WithFindings(c.findings));
    std::vector<Trust> stores;
    for (const Store& s : l.Stores) stores.push_back(s.Trust);
    std::vector<std::string> plain;
    for (const Finding& f : l.Findings) plain.push_back(f.Kind);
    EXPECT_EQ(stores, c.stores) << c.name;
    EXPECT_EQ(plain, c.plain) << c.name;
  }
}

// Three stores: a null fix, a fix whose elevation and caveat are null, and a full fix followed by
// a null one. The last null must undo the command, the administrator flag and the elevation
// together, or a store would show leftovers of a fix the report withdrew.
TEST(ModelDecode, AFixReadsOnlyWhenItIsAnObject) {
  const Layer none = OnlyLayer(WithFindings(
      R"([{"trust_store": {"fix": null}}, {"trust_store": {"fix": {"command": "c", "elevation": null,
          "caveat": null}}}, {"trust_store": {"fix": {"command": "c", "requires_elevation": true,
          "elevation": "e"}, "fix": null}}])"));
  // The size must be right before the indexing below, which would otherwise read past the end.
  ASSERT_EQ(none.Stores.size(), 3u);
  EXPECT_EQ(none.Stores[0], Store{});
  EXPECT_EQ(none.Stores[1], Store{.Command = "c"});
  // Equality with a default Store shows that nothing of the earlier fix object remains, NeedsAdmin
  // included.
  EXPECT_EQ(none.Stores[2], Store{});
}

// Null has two meanings here. It clears verdict.layer and a layer's reason, but leaves target and
// duration_ms at the value set earlier, so "t" and 7 survive. Repeats differ too: a second run
// object adds to the first, whereas a second layers array replaces the first, leaving one layer
// named "Proxy" with no ID from the old "L0".
TEST(ModelDecode, IsLenientTheWayTheWindowReadsIt) {
  // In the stray byte case the literals are split after \xff and \xBD because a hex escape takes
  // as many hex digits as follow, and the next letter, b, is one. The lone \xc3 stands right
  // before the closing quote: it must become one U+FFFD without swallowing that quote. The skipped
  // members include 1e999, beyond the range of a double, which does no harm as long as it is not
  // converted.
  const struct {
    const char* name;
    std::string text;
    Report want;
  } cases[] = {
      {"null is an empty report", "null", {}},
      {"white space around", " \n{\"schema_version\": \"2.5\"}\t", {.Schema = "2.5"}},
      {"names ignoring case", R"({"VERDICT": {"Status": "PASS", "EXIT_CODE": 0}, "Schema_Version": "x"})",
       {.Schema = "x", .Verdict = {.Status = "PASS"}}},
      {"a later member wins", R"({"schema_version": "1.0", "schema_version": "2.5"})", {.Schema = "2.5"}},
      {"objects given twice merge",
       R"({"run": {"target": "t", "platform": {"os": "linux"}}, "run": {"duration_ms": 5, "platform": {"arch": "amd64"}}})",
       {.Target = "t", .DurationMS = 5, .OS = "linux", .Arch = "amd64"}},
      {"an array given twice is the later one",
       R"({"layers": [{"id": "L0"}, {"id": "L1"}], "layers": [{"name": "Proxy"}]})",
       {.Layers = {{.Name = "Proxy"}}}},
      {"a stray byte reads as U+FFFD", "{\"run\": {\"target\": \"a\xff" "b\xc3\"}}",
       {.Target = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"}},
      {"null clears where the report may give it",
       R"({"verdict": {"layer": "L5", "layer": null}, "layers": [{"reason": "timeout", "reason": null}]})",
       {.Layers = {{}}}},
      {"null elsewhere changes nothing",
       R"({"run": {"target": "t", "target": null, "duration_ms": 7, "duration_ms": null}, "layers": [], "layers": null})",
       {.Target = "t", .DurationMS = 7}},
      {"a null duration is 0", R"({"run": {"duration_ms": null}})", {}},
      {"words are taken as they stand",
       R"({"verdict": {"status": "MAYBE"}, "run": {"privilege_level": "root"}, "layers": [{"id": "L9", "status": "pass"}]})",
       {.Privilege = "root", .Verdict = {.Status = "MAYBE"}, .Layers = {{.ID = "L9", .Status = "pass"}}}},
      {"members not read are skipped whatever they hold",
       R"({"notes": {"deep": [[[{"x": 1e999}]]]}, "run": {"platform": {"container": "maybe"}, "started_at": 5},
           "layers": [{"findings": [{"source": 1, "tls_handshake": [], "trust_store": {"variant": 3, "fix": {"placeholders": "x"}}}]}]})",
       {.Layers = {{.Stores = {{}}}}}},
      {"no layers", R"({"layers": []})", {}},
  };
  for (const auto& c : cases) {
    auto r = Decode(c.text);
    // A failed read ends the test at this row, since r is dereferenced next; a wrong value below
    // only marks the row and lets the others run.
    ASSERT_TRUE(r.has_value()) << c.name << ": " << r.error().Message();
    EXPECT_EQ(*r, c.want) << c.name;
  }
}

// Messages are compared in full, so rewording one or changing how a place is written breaks this
// test. Indices count from zero: layers[1].findings[0] is the first finding of the second layer.
TEST(ModelDecode, RefusesWhatIsNotAReportOrAMemberOfTheWrongKind) {
  // 4.0 is refused although its value is whole, so the number's spelling matters, not just its
  // value. The twenty nines exceed the int64 maximum of 9223372036854775807 and get a message of
  // their own. With 65 opening brackets, those at bytes 0 to 63 make the 64 permitted levels, and
  // the one at byte 64 is reported.
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"", "the text ends before its JSON value does at byte 0"},
      {"{} {}", "the text goes on after its JSON value at byte 5"},
      {"[]", "the text is an array, where the report has an object"},
      {"\"2.5\"", "the text is a string, where the report has an object"},
      {R"({"verdict": {"exit_code": 4.0}})", "verdict.exit_code is 4.0, which is not a whole number"},
      {R"({"verdict": {"exit_code": "4"}})", "verdict.exit_code is a string, where the report has a whole number"},
      {R"({"run": {"duration_ms": 99999999999999999999}})",
       "run.duration_ms is 99999999999999999999, which is out of range"},
      {R"({"verdict": {"status": 1}})", "verdict.status is a number, where the report has a string"},
      {R"({"tool": []})", "tool is an array, where the report has an object"},
      {R"({"layers": {}})", "layers is an object, where the report has an array"},
      {R"({"layers": [{}, {"findings": [{"trust_store": {"selected_by": ["PATH", 2]}}]}]})",
       "layers[1].findings[0].trust_store.selected_by[1] is a number, where the report has a string"},
      {R"({"layers": [{"findings": [{"trust_store": {"fix": {"requires_elevation": "yes"}}}]}]})",
       "layers[0].findings[0].trust_store.fix.requires_elevation is a string, where the report has true or false"},
      {R"({"layers": [{"findings": [{"trust_store": {"trusts_presented_chain": 1}}]}]})",
       "layers[0].findings[0].trust_store.trusts_presented_chain is a number, where the report has true or false"},
      {std::string(65, '[') + std::string(65, ']'), "the text nests deeper than 64 levels at byte 64"},
  };
  for (const auto& c : cases) {
    auto r = Decode(c.text);
    // The failure must be certain before error() is read below.
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().Message(), c.want) << c.text;
  }
}

// ReadHead must succeed on reports that Decode would refuse, so that the version can be checked
// first. Wrong kinds in verdict and layers are passed over, and names still match ignoring case,
// as "TOOL" shows.
TEST(ModelReadHead, KeepsTheHeadAndPassesOverTheRest) {
  const struct {
    const char* name;
    std::string text;
    Head want;
  } cases[] = {
      {"notes of any shape", R"({"notes": [1, "x", {"y": null}], "schema_version": "2.5"})", {.Schema = "2.5"}},
      {"an exit code Decode refuses", R"({"tool": {"version": "0.3.0"}, "verdict": {"exit_code": "4"}})",
       {.Version = "0.3.0"}},
      {"layers of the wrong kind", R"({"layers": 3, "TOOL": {"Version": "1"}})", {.Version = "1"}},
      {"null", "null", {}},
  };
  for (const auto& c : cases) {
    auto h = ReadHead(c.text);
    ASSERT_TRUE(h.has_value()) << c.name << ": " << h.error().Message();
    EXPECT_EQ(*h, c.want) << c.name;
  }
  // Leniency ends at the text's form and the members that are read: a second JSON value, a
  // top-level array and a number for tool.version are errors here as well.
  for (const std::string bad : {R"({"schema_version": "2.5"} {})", "[1]", R"({"tool": {"version": 3}})"}) {
    EXPECT_FALSE(ReadHead(bad).has_value()) << bad;
  }
  // The same text goes through both readers, to pin the difference: exit_code as a string does not
  // concern ReadHead but stops Decode.
  EXPECT_TRUE(ReadHead(R"({"verdict": {"exit_code": "4"}})").has_value());
  EXPECT_FALSE(Decode(R"({"verdict": {"exit_code": "4"}})").has_value());
}

// Pins the content of Example(), so a change to the example report has to be matched here.
TEST(ModelExample, DecodesIntoSixLayersWithTheTrustMatrixLast) {
  auto r = Decode(Example());
  ASSERT_TRUE(r.has_value()) << r.error().Message();
  EXPECT_EQ(r->Schema, "2.5");
  EXPECT_EQ(r->Version, "0.1.0");
  EXPECT_EQ((std::vector<std::string>{r->OS, r->Arch, r->Privilege}),
            (std::vector<std::string>{"linux", "amd64", "elevated"}));
  EXPECT_EQ(r->DurationMS, 4378);
  EXPECT_EQ(r->Verdict.Status, "FAIL");
  EXPECT_EQ(r->Verdict.Layer, "L5");
  EXPECT_EQ(r->Verdict.ExitCode, 4);
  // Guards the indexing by i below and the direct use of layers 2 and 5.
  ASSERT_EQ(r->Layers.size(), 6u);
  const std::vector<std::string> statuses{"PASS", "PASS", "UNKNOWN", "PASS", "PASS", "FAIL"};
  // Plain findings and stores added up per layer; the 18 of the last layer are the 17 stores and
  // one finding checked further down.
  const std::vector<std::size_t> counts{25, 3, 4, 4, 2, 18};
  for (std::size_t i = 0; i < 6; ++i) {
    const Layer& l = r->Layers[i];
    EXPECT_EQ(l.ID, "L" + std::to_string(i));
    EXPECT_EQ(l.Status, statuses[i]) << l.ID;
    EXPECT_FALSE(l.Detail.empty()) << l.ID;
    EXPECT_EQ(l.Findings.size() + l.Stores.size(), counts[i]) << l.ID;
  }
  EXPECT_EQ(r->Layers[2].Reason, "undetermined");
  const Layer& matrix = r->Layers[5];
  ASSERT_EQ(matrix.Stores.size(), 17u);
  ASSERT_EQ(matrix.Findings.size(), 1u);
  EXPECT_EQ(matrix.Findings[0].Kind, "signing_authority");
  // Each comparison adds 0 or 1. With 17 stores, 4 not assessed and 12 trusting, exactly one is
  // left that does not trust the chain.
  int notAssessed = 0, trusting = 0;
  for (std::size_t i = 0; i < matrix.Stores.size(); ++i) {
    const Store& s = matrix.Stores[i];
    notAssessed += s.Trust == TrustNotAssessed;
    trusting += s.Trust == TrustYes;
    // The first four rows are not assessed, and the total of 4 below means that no later row is.
    if (i < 4) {
      EXPECT_EQ(s.Trust, TrustNotAssessed) << s.Runtime;
    }
    // The refusing store is the python one and alone carries a command; a command on any other row
    // fails the else branch.
    if (s.Trust == TrustNo) {
      EXPECT_EQ(s.Runtime, "python");
      EXPECT_FALSE(s.Command.empty());
      EXPECT_FALSE(s.NeedsAdmin);
      EXPECT_FALSE(s.Caveat.empty());
    } else {
      EXPECT_TRUE(s.Command.empty()) << s.Runtime << " " << s.Instance;
    }
  }
  EXPECT_EQ(notAssessed, 4);
  EXPECT_EQ(trusting, 12);
}

}  // namespace
}  // namespace vantrel::gui::model
