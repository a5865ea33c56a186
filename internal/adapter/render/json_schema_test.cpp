/*
 * Tests the schema check by damaging a good document. Most cases take the full report's document
 * as a tree, edit it through a callback, write it out again and compare what ValidateDocument says
 * with an exact list of messages. Problems makes that list from the returned error, so the count
 * and the order are checked along with the wording. Malformed texts skip the fixture and go
 * straight to the validator.
 */
#include "internal/adapter/render/json_schema.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "internal/adapter/render/json_test_support.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::render {
namespace {

using testing::At;
using testing::Changed;
using testing::Value;
namespace jsontext = tool::jsontext;

// Flattens an error into one message per problem. A joined error gives its parts in their order, a
// plain one its own message, and no error an empty list.
std::vector<std::string> Problems(const std::string& document) {
  std::vector<std::string> out;
  const base::Error err = ValidateDocument(document);
  if (err.Joined().empty() && err) out.push_back(err.Message());
  for (const base::Error& e : err.Joined()) out.push_back(e.Message());
  return out;
}

// Drops every member of that name, repeated ones included, and keeps the order of the rest; an
// absent name changes nothing.
void Remove(Value& object, std::string_view name) {
  auto& members = object.Members;
  members.erase(std::remove_if(members.begin(), members.end(),
                               [&](const jsontext::Member& m) { return m.Name == name; }),
                members.end());
}

TEST(KindTest, NamesTheKindWithItsArticle) {
  EXPECT_EQ(String(Kind::Object), "an object");
  EXPECT_EQ(String(Kind::Array), "an array");
  EXPECT_EQ(String(Kind::String), "a string");
  EXPECT_EQ(String(Kind::Number), "a number");
  EXPECT_EQ(String(Kind::Boolean), "a boolean");
  // A value other than the five above falls back to the text for a boolean.
  EXPECT_EQ(String(static_cast<Kind>(9)), "a boolean");
}

TEST(ValidateDocumentTest, NamesEachShapeProblemAtItsPlace) {
  struct Case {
    std::string name;
    std::function<void(Value&)> change;
    std::vector<std::string> want;
  };
  // The tail is the same for every undeclared member; only the place and the name in front of it
  // differ.
  const std::string carries =
      ", which the schema does not declare - a field nobody declared is a field nobody versioned";
  const std::vector<Case> cases{
      {"missing verdict",
       [](Value& d) { Remove(d, "verdict"); },
       {R"(the document has no "verdict", which the schema declares)"}},
      {"extra member in a row",
       [](Value& d) { At(d, "layers.0").Add("x", Value::Int(1)); },
       {R"(layers[0] carries "x")" + carries}},
      {"null layers",
       [](Value& d) { At(d, "layers") = Value::Null(); },
       {"layers is null and the schema does not allow that"}},
      {"text for a number",
       [](Value& d) { At(d, "run.duration_ms") = Value::String("2"); },
       {"run.duration_ms is a string, the schema declares a number"}},
      {"deep in a chain",
       [](Value& d) {
         // Index 0 in the expected message rests on the second certificate having an empty list of
         // names in the fixture, so the pushed boolean becomes its first element.
         At(d, "layers.4.findings.0.tls_handshake.chain.1.dns_names").Push(Value::Bool(true));
       },
       {"layers[4].findings[0].tls_handshake.chain[1].dns_names[0] is a boolean, the schema "
        "declares a string"}},
      {"a wrong kind is not looked into",
       [](Value& d) { At(d, "run") = Value::Array({Value::Null()}); },
       {"run is an array, the schema declares an object"}},
      {"not an object",
       [](Value& d) { d = Value::Array(); },
       {"the document is an array, the schema declares an object"}},
      {"null document",
       [](Value& d) { d = Value::Null(); },
       {"the document is null and the schema does not allow that"}},
      {"null element of a list of texts",
       [](Value& d) { At(d, "notes") = Value::Array({Value::Null()}); },
       {"notes[0] is null and the schema does not allow that"}},
  };
  // Each case starts from a fresh document, so changes do not add up; the name tells which one
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Problems(Changed(c.change)), c.want) << c.name;
}

TEST(ValidateDocumentTest, ChecksShapesNotValues) {
  // A fraction where an integer belongs, an unknown version or word and a
  // negative port all have the right kinds.
  const std::string doc = Changed([](Value& d) {
    At(d, "run.duration_ms") = Value::Number("1.5");
    At(d, "schema_version") = Value::String("9");
    At(d, "layers.3.status") = Value::String("OK");
    // This path needs the connect finding that Full() puts first in its fourth row; without it At
    // throws.
    At(d, "layers.3.findings.0.tcp_connect.port") = Value::Int(-1);
  });
  EXPECT_FALSE(ValidateDocument(doc)) << ValidateDocument(doc).Message();
}

TEST(ValidateDocumentTest, ReportsEveryProblemSortedByText) {
  const std::string doc = Changed([](Value& d) {
    // Copies of the first row bring the list to eleven, so indexes 2 and 10 both exist. Sorted as
    // text, "layers[10]" comes before "layers[2]", because '1' is less than '2'.
    Value& rows = At(d, "layers");
    while (rows.Items.size() < 11) rows.Push(rows.Items[0]);
    At(d, "layers.10.id") = Value::Bool(false);
    At(d, "layers.2.id") = Value::Bool(false);
    Remove(At(d, "tool"), "name");
    // Added in reverse order to show the sorting, and as nulls to show that an undeclared member
    // is reported for its presence and not for its value as well.
    d.Add("zzz", Value::Null());
    d.Add("aaa", Value::Null());
  });
  const std::string carries =
      ", which the schema does not declare - a field nobody declared is a field nobody versioned";
  const std::vector<std::string> want{
      "layers[10].id is a boolean, the schema declares a string",
      "layers[2].id is a boolean, the schema declares a string",
      R"(the document carries "aaa")" + carries,
      R"(the document carries "zzz")" + carries,
      R"(tool has no "name", which the schema declares)",
  };
  EXPECT_EQ(Problems(doc), want);
  // The joined error's own message is the same list, one problem a line, with no line feed at the
  // end.
  EXPECT_EQ(ValidateDocument(doc).Message(), fmt::format("{}", fmt::join(want, "\n")));
}

TEST(ValidateDocumentTest, ARepeatedNameCountsWithItsLastValue) {
  // Each repeated name is a problem of its own; kinds are judged by the last value.
  const std::string last_good = Changed([](Value& d) {
    // The null goes in front, so the good verdict stays last and its kind raises no problem.
    d.Members.insert(d.Members.begin(), jsontext::Member{"verdict", Value::Null()});
    // Repeated and undeclared at once: x gives one problem for the repeat and one for being
    // undeclared, not one for each time it is written.
    At(d, "layers.0").Add("x", Value::Int(1));
    At(d, "layers.0").Add("x", Value::Int(2));
  });
  // Repeats are placed by slash paths and shape problems by dotted ones; '/' sorts before the
  // letters, so the repeats come first.
  EXPECT_EQ(Problems(last_good),
            (std::vector<std::string>{
                "/layers/0/x is given twice, and vantrel writes every member once",
                "/verdict is given twice, and vantrel writes every member once",
                "layers[0] carries \"x\", which the schema does not declare - a field nobody "
                "declared is a field nobody versioned"}));

  const std::string last_null = Changed([](Value& d) { d.Add("verdict", Value::Null()); });
  EXPECT_EQ(Problems(last_null),
            (std::vector<std::string>{"/verdict is given twice, and vantrel writes every member once",
                                      "verdict is null and the schema does not allow that"}));
}

TEST(ValidateDocumentTest, MalformedJSONIsTheOnlyProblem) {
  for (const std::string doc : {"", "{", R"({"a":1,})", "{} {}", "\xff"}) {
    const base::Error err = ValidateDocument(doc);
    // The checks below look into the error, so a document that passes ends the test here.
    ASSERT_TRUE(err) << doc;
    EXPECT_TRUE(err.Message().starts_with("the document is not valid JSON: ")) << err.Message();
    EXPECT_NE(base::As<jsontext::Error>(err), nullptr) << "the parser's fault stays reachable";
  }
}

}  // namespace
}  // namespace vantrel::adapter::render
