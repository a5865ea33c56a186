/*
 * Checks the written JSON of a report by altering a full sample, encoding it and looking at parts
 * of the result. Written encodes and checks the text against the schema and with jq, Parsed reads
 * that text back into a value, and Flat turns a piece of it into one comparable line. Tests on
 * values go through Parsed; those on escaping and layout look at the raw text, since parsing would
 * hide both.
 */
#include "internal/adapter/render/json_form.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/json_test_support.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::At;
using testing::ExpectJqReads;
using testing::Full;
using testing::Value;
namespace jsontext = tool::jsontext;

// The written document, after checking that it keeps the schema and that jq
// reads it.
std::string Written(const report::Report& r) {
  auto text = Encode(r);
  EXPECT_TRUE(text.has_value());
  // EXPECT_TRUE lets the test go on, so a failed result has to be caught here before it is
  // dereferenced.
  if (!text) return {};
  // An error counts as true, so false means that the text fits the schema.
  EXPECT_FALSE(ValidateDocument(*text)) << ValidateDocument(*text).Message();
  ExpectJqReads(*text);
  return *text;
}

// Goes through the written text and not through Document, so that a loss in writing shows as well.
// Text that does not parse gives a default Value.
Value Parsed(const report::Report& r) {
  auto parsed = jsontext::Parse(Written(r));
  return parsed ? parsed->Value : Value{};
}

std::string Flat(const Value& v) { return jsontext::Compact(v).value(); }

// Every object of the document carries exactly the schema's keys, in the
// schema's order.
void ExpectKeysInSchemaOrder(const Value& v, const Node& node, const std::string& path) {
  // A null in place of an object or array takes neither branch and passes; whether null is allowed
  // there was already judged by ValidateDocument in Written.
  if (v.Kind == jsontext::Kind::Object) {
    std::vector<std::string> got, want;
    for (const auto& m : v.Members) got.push_back(m.Name);
    for (const auto& f : node.Fields) want.push_back(f.first);
    // Ends this call on a mismatch, so the loop below cannot pair a member with the wrong node or
    // read past node.Fields.
    ASSERT_EQ(got, want) << "at " << path;
    for (std::size_t i = 0; i < v.Members.size(); ++i) {
      ExpectKeysInSchemaOrder(v.Members[i].Value, node.Fields[i].second, path + "." + got[i]);
    }
  }
  if (v.Kind == jsontext::Kind::Array) {
    for (const Value& item : v.Items) ExpectKeysInSchemaOrder(item, node.Item.at(0), path + "[]");
  }
}

TEST(EncodeTest, EveryObjectHasTheSchemasKeysInOrder) {
  const Value doc = Parsed(Full());
  ExpectKeysInSchemaOrder(doc, Schema(), "");
  // Each finding holds its one body and nulls for the nine others.
  for (const Value& row : doc.Get("layers")->Items) {
    for (const Value& f : row.Get("findings")->Items) {
      int bodies = 0;
      // The first three members are kind, summary and source, so the bodies start at index 3. A
      // new key put before them would shift this start.
      for (std::size_t i = 3; i < f.Members.size(); ++i)
        bodies += f.Members[i].Value.Kind != jsontext::Kind::Null;
      EXPECT_EQ(bodies, 1) << f.Get("summary")->Text;
      // The word in kind is also the key of the one body that is not null.
      EXPECT_EQ(f.Get(f.Get("kind")->Text)->Kind, jsontext::Kind::Object);
    }
  }
}

// Absent notes or layers are written as [], but absent findings as null, so that a layer without a
// list stays distinct from one with an empty list.
TEST(EncodeTest, ListsAreEmptyOrNullAsTheModelHoldsThem) {
  report::Report r = Full();
  r.Notes.reset();
  (*r.Layers)[1].Findings.reset();
  (*r.Layers)[2].Findings.emplace();
  Value doc = Parsed(r);
  EXPECT_EQ(Flat(*doc.Get("notes")), "[]");
  EXPECT_EQ(Flat(At(doc, "layers.1.findings")), "null");
  EXPECT_EQ(Flat(At(doc, "layers.2.findings")), "[]");

  // This comes last because the changes above index into the layers.
  r.Layers.reset();
  doc = Parsed(r);
  EXPECT_EQ(Flat(*doc.Get("layers")), "[]");
}

TEST(EncodeTest, EmptyTextsAndUndeterminedAnswersAreNull) {
  report::Report r = Full();
  r.Verdict.Layer = core::layer::ID("");
  r.Run.Platform.Container = report::Tristate::Undetermined;
  Value doc = Parsed(r);
  EXPECT_EQ(Flat(At(doc, "verdict.layer")), "null");
  EXPECT_EQ(Flat(At(doc, "run.platform.container")), "null");
  EXPECT_EQ(Flat(At(doc, "layers.1.reason")), "null");
  EXPECT_EQ(Flat(At(doc, "layers.1.detail")), "null");
  // Flat leaves < and > as they are; the HTML-safe escaping belongs to the style that Write uses.
  EXPECT_EQ(
      Flat(At(doc, "notes.0")),
      R"({"kind":"reduced","layer":null,"field":"findings[].name_resolution.resolver","reason":null,)"
      R"("detail":"shown <short>"})");

  r.Run.Platform.Container = report::Tristate::Yes;
  // The assignment yields doc itself, so At looks into a value that outlives the call.
  EXPECT_EQ(Flat(At(doc = Parsed(r), "run.platform.container")), "true");
  r.Run.Platform.Container = report::Tristate::No;
  EXPECT_EQ(Flat(At(doc = Parsed(r), "run.platform.container")), "false");
  // A layer the registry lacks has an empty name.
  (*r.Layers)[0].ID = core::layer::ID("L9");
  EXPECT_EQ(Flat(At(doc = Parsed(r), "layers.0.name")), R"("")");
}

TEST(EncodeTest, AnUnsetVariableHasNoValueWhateverTheModelHolds) {
  report::Report r = Full();
  (*(*r.Layers)[0].Findings)[2].EnvironmentVariable->Value = "left over";
  // The variable has set false, so the text left in the model has to come out as null.
  Value doc = Parsed(r);
  EXPECT_EQ(Flat(At(doc, "layers.0.findings.2.environment_variable")),
            R"({"name":"NO_PROXY","value":null,"set":false,"carried_credentials":false})");
}

TEST(EncodeTest, AHandshakeThatDidNotCompleteShowsNoNegotiatedValues) {
  report::Report r = Full();
  // A reference into r, so the changes below are part of the report that Parsed encodes.
  report::TLSHandshake& b = *(*(*r.Layers)[4].Findings)[2].TLSHandshake;
  // Left-overs the model holds are not written.
  b.Version = "TLS 1.2";
  b.CipherSuite = 0xC02F;
  b.ChainComplete = true;
  b.Chain = (*(*r.Layers)[4].Findings)[0].TLSHandshake->Chain;
  // These two answers are written although the handshake did not complete, unlike the version,
  // suite and chain set above.
  b.MatchesFirstAddress = false;
  b.NameCovered = true;
  Value doc = Parsed(r);
  EXPECT_EQ(
      Flat(At(doc, "layers.4.findings.2.tls_handshake")),
      R"({"address":"192.0.2.11","port":443,"completed":false,)"
      R"("not_completed":"the server closed the connection","version":null,"cipher_suite":null,)"
      R"("cipher_suite_name":null,"server_name":null,"alpn":null,"client_certificate_requested":null,)"
      R"("leaf_fingerprint_sha256":null,"chain_complete":null,"matches_first_address":false,)"
      R"("name_covered":true,"chain":null})");
}

TEST(EncodeTest, ACompletedHandshakeWritesSuiteZeroAndItsChainAsHeld) {
  report::Report r = Full();
  report::TLSHandshake& b = *(*(*r.Layers)[4].Findings)[0].TLSHandshake;
  // Zero is written as a number and not taken for a missing suite, while the empty text on the
  // next line becomes null.
  b.CipherSuite = 0;
  b.ALPN = "";
  b.Chain.reset();
  Value doc = Parsed(r);
  // Refers into doc, so it must not be used once doc is assigned again below; the later checks
  // look the handshake up afresh.
  Value& tls = At(doc, "layers.4.findings.0.tls_handshake");
  EXPECT_EQ(Flat(*tls.Get("cipher_suite")), "0");
  EXPECT_EQ(Flat(*tls.Get("alpn")), "null");
  EXPECT_EQ(Flat(*tls.Get("client_certificate_requested")), "false");
  EXPECT_EQ(Flat(*tls.Get("chain")), "null");
  EXPECT_EQ(Flat(*tls.Get("chain_complete")), "null");

  b.Chain.emplace();
  b.ChainComplete = false;
  doc = Parsed(r);
  EXPECT_EQ(Flat(At(doc, "layers.4.findings.0.tls_handshake.chain")), "[]");
  EXPECT_EQ(Flat(At(doc, "layers.4.findings.0.tls_handshake.chain_complete")), "false");
}

TEST(EncodeTest, TimesAreWrittenInUTC) {
  struct Case {
    base::Instant started;
    std::string want;
  };
  // A whole second has no fraction, 250000000 nanoseconds become .25 without trailing zeros, and
  // 00:15:02 at five hours behind UTC becomes 05:15:02.
  const std::vector<Case> cases{
      {base::Instant::FromCivil(2026, 3, 1, 10, 15, 2), "2026-03-01T10:15:02Z"},
      {base::Instant::FromCivil(2026, 3, 1, 10, 15, 2, 250000000), "2026-03-01T10:15:02.25Z"},
      {base::Instant::FromCivil(2026, 3, 1, 0, 15, 2, 123456789, -5 * 3600),
       "2026-03-01T05:15:02.123456789Z"},
  };
  report::Report r = Full();
  for (const Case& c : cases) {
    r.Run.StartedAt = c.started;
    Value doc = Parsed(r);
    EXPECT_EQ(At(doc, "run.started_at").Text, c.want);
  }
  // Certificates in whole seconds: the fraction is cut, not rounded.
  Value doc = Parsed(Full());
  EXPECT_EQ(At(doc, "layers.4.findings.0.tls_handshake.chain.0.not_before").Text,
            "2026-01-01T00:00:00Z");
  EXPECT_EQ(At(doc, "layers.4.findings.0.tls_handshake.chain.0.not_after").Text,
            "9999-12-31T23:59:59Z");
}

TEST(EncodeTest, TheRunsDurationIsRoundedToTheNearestMillisecond) {
  struct Case {
    base::Duration d;
    std::string want;
  };
  using std::chrono::microseconds;
  // Halves go away from zero: 2500 giving 3 rules out rounding to even, and -1500 giving -2 rules
  // out rounding halves up. Thirty hours are 30 * 3600 * 1000 = 108000000 milliseconds.
  const std::vector<Case> cases{
      {microseconds(1500), "2"}, {microseconds(2490), "2"},   {microseconds(2500), "3"},
      {microseconds(499), "0"},  {microseconds(-1500), "-2"}, {std::chrono::hours(30), "108000000"},
  };
  report::Report r = Full();
  for (const Case& c : cases) {
    r.Run.Duration = c.d;
    Value doc = Parsed(r);
    EXPECT_EQ(At(doc, "run.duration_ms").Text, c.want) << c.d.count();
  }
}

TEST(EncodeTest, TextsAreRepairedAndEscapedHTMLSafe) {
  const std::string text = Written(Full());
  // A broken byte becomes \xff as text, which JSON writes with its backslash escaped.
  EXPECT_NE(text.find(R"("value": "tab\there \u001b[31m red \\xff byte")"), std::string::npos);
  EXPECT_NE(
      text.find(R"("target": "https://intranet.example.com/a?b=\u003cc\u003e\u0026d=\u2028")"),
      std::string::npos);
  // The repaired text reads back as the repair, the control characters kept.
  auto doc = jsontext::Parse(text);
  ASSERT_TRUE(doc);
  // Parsing undoes the JSON escapes but not the repair: the broken byte stays four characters, a
  // backslash, an x and two f.
  EXPECT_EQ(At(doc->Value, "layers.0.findings.1.environment_variable.value").Text,
            "tab\there \x1b[31m red \\xff byte");
}

TEST(EncodeTest, TheLayoutIsTwoSpacesPerLevelWithOneFinalLineFeed) {
  report::Report r = Full();
  r.Layers.reset();
  r.Notes.reset();
  r.Run.Platform.Container = report::Tristate::Undetermined;
  // The sentence is inserted in compact form, so the comparison holds only while it has no
  // character that the HTML-safe style escapes differently, such as <. The line break before the
  // closing delimiter is the final line feed.
  const std::string want = R"({
  "schema_version": "2.5",
  "tool": {
    "name": "vantrel",
    "version": "0.3.0"
  },
  "run": {
    "started_at": "2026-03-01T10:15:02.25Z",
    "duration_ms": 2,
    "target": "https://intranet.example.com/a?b=\u003cc\u003e\u0026d=\u2028",
    "privilege_level": "user",
    "platform": {
      "os": "linux",
      "arch": "amd64",
      "container": null
    },
    "redacted": false,
    "budget_exceeded": false
  },
  "verdict": {
    "status": "FAIL",
    "sentence": )" + jsontext::Compact(Value::String(r.Verdict.Sentence)).value() +
                           R"(,
    "layer": "L5",
    "exit_code": 4
  },
  "layers": [],
  "notes": []
}
)";
  EXPECT_EQ(Written(r), want);
}

}  // namespace
}  // namespace vantrel::adapter::render
