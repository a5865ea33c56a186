#include "internal/tool/spec/document.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::tool::spec {
namespace {

using core::status::Status;
using jsontext::Value;

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An outcome that touches every rule of the document: HTML characters and
// line separators inside and outside data, empty notes and statuses, every
// block kind (with fields the kind does not keep), and literal numbers.
Outcome Sample() {
  Value data = Value::Object();
  data.Add("subject", Value::String("CN=<leaf> & co"));
  data.Add("separators", Value::String("a\u2028b\u2029c"));
  data.Add("bad", Value::String("x\xffy"));
  data.Add("serial", Value::Number("1.50e+3"));
  data.Add("negative", Value::Number("-0"));
  data.Add("none", Value::Null());
  data.Add("empty", Value::Object());
  Value& names = data.Add("names", Value::Array());
  names.Push(Value::String("a.example"));
  names.Push(Value::Object({{"nested", Value::Array()}, {"ok", Value::Bool(true)}}));
  return Outcome{
      .Notes = {"The input holds one certificate <and> nothing else.",
                "Tab\there\u2028and a separator."},
      .Checks = {{"expiry", Status::Fail, "It expired on 2020-01-01 & nobody renewed it."},
                 {"chain", Status::Pass, "The chain is \"complete\"."}},
      .Data = std::move(data),
      .View = {{.Kind = BlockKind::Fields,
                .Title = "Certificate 1",
                .Fields = {{"Subject", "CN=<leaf>", "", Status()},
                           {"Expires", "2020-01-01", "in the past", Status::Fail}},
                .Language = "dropped",
                .Body = "dropped"},
               {.Kind = BlockKind::Fields, .Title = "No rows"},
               {.Kind = BlockKind::Code, .Title = "PEM", .Body = "-----BEGIN-----\nAAAA\n"},
               {.Kind = BlockKind::Text,
                .Title = "About <this>",
                .Fields = {{"dropped", "dropped", "", Status()}},
                .Language = "dropped",
                .Body = ""}},
  };
}

TEST(Document, MatchesTheGoldenText) {
  auto doc = NewDocument(*Find("cert"), "0.3.0", "2026-12-17T11:43:46Z", Sample());
  ASSERT_TRUE(doc) << doc.error().Message();
  auto text = doc->Marshal();
  ASSERT_TRUE(text) << text.error().Message();
  EXPECT_EQ(*text, Golden("tool_document.json"));
  // The text is one JSON value with no name given twice.
  auto parsed = jsontext::Parse(*text);
  ASSERT_TRUE(parsed) << parsed.error().Message();
  EXPECT_TRUE(parsed->Duplicates.empty());
}

TEST(Document, EmptyOutcomeGivesEmptyListsAndNullData) {
  auto doc = NewDocument(*Find("jwt"), "0.3.0", "2026-12-17T12:00:00+01:00", Outcome{});
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Marshal().value(), R"({
  "schema_version": "1.0",
  "program": {
    "name": "vantrel",
    "version": "0.3.0"
  },
  "tool": "jwt",
  "evaluated_at": "2026-12-17T12:00:00+01:00",
  "notes": [],
  "checks": [],
  "data": null,
  "view": []
}
)");
}

TEST(Document, DataThatIsNotJSONFails) {
  Outcome out;
  out.Data = Value::Object({{"n", Value::Number("NaN")}});
  auto doc = NewDocument(*Find("cert"), "0.3.0", "now", out);
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.error().Message(),
            "the data of cert does not marshal: \"NaN\" is not a JSON number");
}

}  // namespace
}  // namespace vantrel::tool::spec
