#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "internal/tool/spec/document.hpp"

namespace vantrel::tool::spec {
namespace {

const std::string kValid =
    R"({"schema_version":"1.0","program":{"name":"vantrel","version":"0.3.0"},"tool":"cert",)"
    R"("evaluated_at":"t","notes":["n"],"checks":[{"id":"a","status":"PASS","summary":"s"}],)"
    R"("data":{"k":"\u003c"},"view":[)"
    R"({"kind":"fields","title":"F","fields":[{"label":"l","value":"v","note":null,"status":"WARN"}]},)"
    R"({"kind":"code","title":"C","language":"","body":""},)"
    R"({"kind":"text","title":"X","body":"b"}]})";

// The reading of kValid with `from` replaced by `to`: "ok" or the error.
std::string ReadChanged(std::string_view from, std::string_view to,
                        std::string_view tool = "cert") {
  std::string doc = kValid;
  if (!from.empty()) {
    const auto at = doc.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) doc.replace(at, from.size(), to);
  }
  auto read = ReadDocument(doc, "0.3.0", tool);
  return read ? "ok" : read.error().Message();
}

TEST(ReadDocument, ReadsWhatMarshalWrites) {
  std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/tests/golden/tool_document.json");
  std::ostringstream s;
  s << in.rdbuf();
  const std::string golden = s.str();
  auto doc = ReadDocument(golden, "0.3.0", "cert");
  ASSERT_TRUE(doc) << doc.error().Message();
  EXPECT_EQ(doc->Checks.size(), 2u);
  ASSERT_EQ(doc->View.size(), 4u);
  EXPECT_FALSE(doc->View[0].Language);
  EXPECT_FALSE((*doc->View[0].Fields)[0].Note);
  // Written again, only the escape of a byte that was never UTF-8 changes:
  // read back, it is U+FFFD itself.
  std::string want = golden;
  want.replace(want.find("x\\ufffdy"), 8, "x\xef\xbf\xbdy");
  EXPECT_EQ(doc->Marshal().value(), want);
}

TEST(ReadDocument, RefusesWhatBreaksTheContract) {
  struct Case {
    std::string from, to, want;
  };
  const std::string shape =
      "the tool document: the document does not have the shape of the contract: ";
  const Case cases[] = {
      {"", "", "ok"},
      {R"("note":null)", R"("note":"a note")", "ok"},
      {R"("data":{"k":"\u003c"})", R"("data":null)", "ok"},
      {R"("tool":"cert")", R"("tool":"cert","tool":"cert")",
       R"(the tool document: the document carries the name "tool" twice (at ""))"},
      {R"({"schema_version")", R"({"x":1,"schema_version")",
       shape + R"(the top level has the key "x", which the contract does not have)"},
      {R"("body":"b")", R"("body":"b","colour":"red")",
       shape + R"(view[2] has the key "colour", which the contract does not have)"},
      {R"("notes":["n"])", R"("notes":[1])",
       shape + "notes[0] is a number, and the contract has a string there"},
      {R"("view":[)", R"("view":[[],)",
       shape + "view[0] is an array, and the contract has an object there"},
      {R"("body":"b"}]})", R"("body":"b"}])",
       "the tool document: the document ends before its JSON value does at byte 386"},
      {R"("schema_version":"1.0")", R"("schema_version":"")",
       "the tool document gives no schema_version"},
      {R"("version":"0.3.0")", R"("version":null)", "the tool document gives no program.version"},
      {R"("tool":"cert")", R"("tool":"")", "the tool document gives no tool"},
      {R"([{"id":"a","status":"PASS","summary":"s"}])", "null",
       "the tool document has no list of checks"},
      {R"("data":{"k":"\u003c"},"view":[)", R"("data":[)",
       "the tool document has no list of view blocks"},
      {R"("id":"a")", R"("id":"")", "the tool document gives no id at checks[0]"},
      {R"("status":"PASS")", R"("status":"pass")",
       R"(the tool document has the status "pass" at checks[0].status, which is not FAIL, WARN, UNKNOWN or PASS)"},
      {R"("kind":"text")", R"("kind":"table")",
       R"(the tool document has the block kind "table" at view[2].kind, which is not fields, code or text)"},
      {R"(,"fields":[{"label":"l","value":"v","note":null,"status":"WARN"}])", "",
       R"(the tool document has no fields at view[0], a "fields" block)"},
      {R"("fields":[{"label":"l","value":"v","note":null,"status":"WARN"}])", R"("fields":null)",
       R"(the tool document has no fields at view[0], a "fields" block)"},
      {R"("title":"F",)", R"("title":"F","body":"",)",
       R"(the tool document has body at view[0], a "fields" block)"},
      {R"("language":"",)", "", R"(the tool document has no language at view[1], a "code" block)"},
      {R"("title":"X",)", R"("title":"X","language":"go",)",
       R"(the tool document has language at view[2], a "text" block)"},
      {R"("body":"b")", R"("body":null)",
       R"(the tool document has no body at view[2], a "text" block)"},
      {R"("status":"WARN")", R"("status":"OK")",
       R"(the tool document has the status "OK" at view[0].fields[0].status, which is not FAIL, WARN, UNKNOWN or PASS)"},
      {R"("status":"WARN")", R"("status":null)", "ok"},
      {R"("schema_version":"1.0")", R"("schema_version":"1.1")",
       R"(the tool document has schema_version "1.1", and this program reads "1.0")"},
      {R"("version":"0.3.0")", R"("version":"0.2.9")",
       "the tool document comes from vantrel 0.2.9, and this is vantrel 0.3.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadChanged(c.from, c.to), c.want) << c.from << " -> " << c.to;
  EXPECT_EQ(ReadChanged("", "", "csr"),
            R"(the tool document is for the tool "cert", and csr was asked)");
}

}  // namespace
}  // namespace vantrel::tool::spec
