#include <gtest/gtest.h>

#include <fmt/format.h>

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
std::string ReadChanged(std::string_view from, std::string_view to) {
  std::string doc = kValid;
  if (!from.empty()) {
    const auto at = doc.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) doc.replace(at, from.size(), to);
  }
  auto read = ReadDocument(doc);
  return read ? "ok" : read.error().Message();
}

TEST(ReadDocument, ReadsWhatMarshalWrites) {
  std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/tests/golden/tool_document.json");
  std::ostringstream s;
  s << in.rdbuf();
  const std::string golden = s.str();
  auto doc = ReadDocument(golden);
  ASSERT_TRUE(doc) << doc.error().Message();
  EXPECT_EQ(doc->Checks.size(), 2u);
  ASSERT_EQ(doc->View.size(), 4u);
  EXPECT_FALSE(doc->View[0].Language);
  EXPECT_FALSE((*doc->View[0].Fields)[0].Note);
  // Written again byte for byte: the data keeps its escapes, that of a byte
  // that was never UTF-8 included.
  ASSERT_NE(golden.find("x\\ufffdy"), std::string::npos);
  EXPECT_EQ(doc->Marshal().value(), golden);
}

TEST(ReadDocument, RefusesWhatBreaksTheContract) {
  struct Case {
    std::string from, to, want;
  };
  const std::string shape = "the document does not have the shape of the contract: ";
  const std::string lacks =
      "the document lacks one of schema_version, program.version, tool, checks or view";
  const std::string badCheck = "a check has no id or a status outside the four";
  const std::string badField = "a field has a status outside the four";
  const auto badBlock = [](std::string_view kind) {
    return fmt::format("a block of the kind \"{}\" carries keys of another kind, or is of no kind",
                       kind);
  };
  const Case cases[] = {
      {"", "", "ok"},
      {R"("note":null)", R"("note":"a note")", "ok"},
      {R"("data":{"k":"\u003c"})", R"("data":null)", "ok"},
      {R"("data":{"k":"\u003c"})", R"("data": [ 1 , {"a" : 2} ] )", "ok"},
      {R"([{"id":"a","status":"PASS","summary":"s"}])", "[]", "ok"},
      {R"("tool":"cert")", R"("tool":"cert","tool":"cert")",
       R"(the document carries the name "tool" twice (at ""))"},
      {R"({"schema_version")", R"({"x":1,"schema_version")",
       shape + R"(the top level has the key "x", which the contract does not have)"},
      {R"("body":"b")", R"("body":"b","colour":"red")",
       shape + R"(view[2] has the key "colour", which the contract does not have)"},
      {R"("notes":["n"])", R"("notes":[1])",
       shape + "notes[0] is a number, and the contract has a string there"},
      {R"("view":[)", R"("view":[[],)",
       shape + "view[0] is an array, and the contract has an object there"},
      {R"("body":"b"}]})", R"("body":"b"}])", "the document ends before its JSON value does at byte 386"},
      {R"("data":{"k":"\u003c"},)", "",
       "the document's data is not JSON: ends before its JSON value does at byte 0"},
      {R"("schema_version":"1.0")", R"("schema_version":"")", lacks},
      {R"("version":"0.3.0")", R"("version":null)", lacks},
      {R"("tool":"cert")", R"("tool":"")", lacks},
      {R"("checks":[{"id":"a","status":"PASS","summary":"s"}],)", "", lacks},
      {R"([{"id":"a","status":"PASS","summary":"s"}])", "null", lacks},
      {R"("data":{"k":"\u003c"},"view":[)", R"("data":[)", lacks},
      {R"("id":"a")", R"("id":"")", badCheck},
      {R"("status":"PASS")", R"("status":"pass")", badCheck},
      {R"("status":"PASS")", R"("status":null)", badCheck},
      {R"("kind":"text")", R"("kind":"table")", badBlock("table")},
      {R"(,"fields":[{"label":"l","value":"v","note":null,"status":"WARN"}])", "",
       badBlock("fields")},
      {R"("fields":[{"label":"l","value":"v","note":null,"status":"WARN"}])", R"("fields":null)",
       badBlock("fields")},
      {R"("title":"F",)", R"("title":"F","body":"",)", badBlock("fields")},
      {R"("language":"",)", "", badBlock("code")},
      {R"("title":"X",)", R"("title":"X","fields":[],)", badBlock("text")},
      {R"("title":"X",)", R"("title":"X","language":"go",)", badBlock("text")},
      {R"("body":"b")", R"("body":null)", badBlock("text")},
      {R"("status":"WARN")", R"("status":"OK")", badField},
      {R"("status":"WARN")", R"("status":"")", badField},
      {R"("status":"WARN")", R"("status":null)", "ok"},
      // Which schema, version and tool it names is the reader's caller's to judge.
      {R"("schema_version":"1.0")", R"("schema_version":"1.1")", "ok"},
      {R"("version":"0.3.0")", R"("version":"0.2.9")", "ok"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadChanged(c.from, c.to), c.want) << c.from << " -> " << c.to;
}

TEST(ReadDocument, KeepsTheDataCompactedAndWantsViewAsAList) {
  std::string doc = kValid;
  doc.replace(doc.find(R"({"k":"\u003c"})"), 14, "{ \"k\" :\n [1, 2.50, \"\\ufffd\\u003c\"] }");
  auto read = ReadDocument(doc);
  ASSERT_TRUE(read) << read.error().Message();
  EXPECT_EQ(read->Data, R"({"k":[1,2.50,"\ufffd\u003c"]})");
  const std::string head =
      R"({"schema_version":"1.0","program":{"version":"0.3.0"},"tool":"jwt","checks":[],"data":0,)";
  EXPECT_TRUE(ReadDocument(head + R"("view":[]})"));
  auto null = ReadDocument(head + R"("view":null})");
  ASSERT_FALSE(null);
  EXPECT_EQ(null.error().Message(),
            "the document lacks one of schema_version, program.version, tool, checks or view");
}

}  // namespace
}  // namespace vantrel::tool::spec
