#include "internal/tool/jsontext/writer.hpp"

#include <gtest/gtest.h>

#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::tool::jsontext {
namespace {

Value Read(std::string_view data) {
  auto parsed = Parse(data);
  EXPECT_TRUE(parsed) << data << ": " << parsed.error().Message();
  return parsed ? parsed->Value : Value{};
}

// Whether writing `v` gives exactly `text`, held against it as it goes.
bool EncodesAs(const Value& v, Style style, std::string_view text) {
  Writer w = Writer::Against(style, text);
  w.Write(v);
  return w.Matches();
}

std::string Quoted(std::string_view text, Escaping e) {
  return Encode(Value::String(std::string(text)), Style{e, false}).value();
}

TEST(Writer, CompactAndIndentedForms) {
  EXPECT_EQ(Compact(Read(R"( { "a" : true } )")).value(), R"({"a":true})");
  EXPECT_EQ(Compact(Read("{}")).value(), "{}");
  EXPECT_EQ(Compact(Read("[]")).value(), "[]");
  EXPECT_EQ(Indent(Read("{}")).value(), "{}");
  EXPECT_EQ(Indent(Read("[ ]")).value(), "[]");
  EXPECT_EQ(Indent(Read(R"({"a":[1,2]})")).value(), "{\n  \"a\": [\n    1,\n    2\n  ]\n}");
  EXPECT_EQ(Indent(Read(R"([{},[],{"b":{}},null])")).value(),
            "[\n  {},\n  [],\n  {\n    \"b\": {}\n  },\n  null\n]");
}

TEST(Writer, WritesBackWhatWasRead) {
  // Literals, repeated names and member order survive a round trip.
  const std::string doc =
      R"({"n":[1.50e+3,-0,10.0,1E-7,123456789012345678901234567890],"z":1,"a":{"z":false},"z":"x"})";
  EXPECT_EQ(Compact(Read(doc)).value(), doc);
}

TEST(Writer, EscapingProfiles) {
  struct Case {
    std::string text;
    std::string plain, html, standard;
  };
  const Case cases[] = {
      {"\t\a\xe2\x80\xa8", R"("\t\u0007\u2028")", R"("\t\u0007\u2028")", R"("\t\u0007\u2028")"},
      {"q\"b\\s/", R"("q\"b\\s/")", R"("q\"b\\s/")", R"("q\"b\\s/")"},
      {"\n\r\b\f\x1f", R"("\n\r\u0008\u000c\u001f")", R"("\n\r\u0008\u000c\u001f")",
       R"("\n\r\u0008\u000c\u001f")"},
      {"<a&b>", R"("<a&b>")", R"("\u003ca\u0026b\u003e")", R"("<a&b>")"},
      {"\x7f", R"("\u007f")", "\"\x7f\"", "\"\x7f\""},
      {"\xe2\x80\xa9!", R"("\u2029!")", R"("\u2029!")", R"("\u2029!")"},
      {"a\xff"
       "b",
       "\"a\xef\xbf\xbd"
       "b\"",
       R"("a\ufffdb")", R"("a\ufffdb")"},
      {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\"", R"("\ufffd\ufffd")", R"("\ufffd\ufffd")"},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa7", "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa7\"",
       "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa7\"",
       "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa7\""},
      {std::string("\0", 1), R"("\u0000")", R"("\u0000")", R"("\u0000")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text, Escaping::Plain), c.plain) << c.text;
    EXPECT_EQ(Quoted(c.text, Escaping::HTMLSafe), c.html) << c.text;
    EXPECT_EQ(Quoted(c.text, Escaping::Standard), c.standard) << c.text;
  }
}

TEST(Writer, NamesAreEscapedLikeStrings) {
  Value v = Value::Object();
  v.Add("<k>", Value::Int(-5));
  EXPECT_EQ(Encode(v, Style{Escaping::HTMLSafe, false}).value(), R"({"\u003ck\u003e":-5})");
}

TEST(Writer, StreamsNumbersAndLiterals) {
  Writer w(Style{Escaping::Standard, true});
  w.BeginObject();
  w.Key("min");
  w.Int(INT64_MIN);
  w.Key("max");
  w.Uint(UINT64_MAX);
  w.Key("lit");
  w.Number("-0.0e-0");
  w.Key("list");
  w.BeginArray();
  w.Bool(true);
  w.Null();
  w.EndArray();
  w.EndObject();
  EXPECT_EQ(
      w.Finish().value(),
      "{\n  \"min\": -9223372036854775808,\n  \"max\": 18446744073709551615,\n  \"lit\": -0.0e-0,\n"
      "  \"list\": [\n    true,\n    null\n  ]\n}");
}

TEST(Writer, RefusesWhatIsNotJSON) {
  for (std::string bad : {"NaN", "", "1.", "+1", "01", "1 "}) {
    auto out = Compact(Value::Array({Value::Number(bad)}));
    ASSERT_FALSE(out) << bad;
    EXPECT_EQ(out.error().Message(), fmt::format("{:?} is not a JSON number", bad));
  }
  Value odd;
  odd.Kind = Kind::Boolean;
  odd.Text = "yes";
  EXPECT_FALSE(Compact(odd));

  Writer open(Style{});
  open.BeginArray();
  EXPECT_FALSE(open.Finish());
  Writer dangling(Style{});
  dangling.BeginObject();
  dangling.Key("a");
  dangling.EndObject();
  EXPECT_FALSE(dangling.Finish());
}

TEST(Writer, RawKeepsEscapesAndTakesTheLayout) {
  Writer w(Style{Escaping::Standard, true});
  w.BeginObject();
  w.Key("note");
  w.String("<b>");
  w.Key("data");
  w.Raw(R"({"a":"\u003cx\u003e","n":1.50e+3,"e":[],"o":{},"l":[true,null,{"k":"\u00e9"}]})");
  w.Key("empty");
  w.Raw(" null ");
  w.EndObject();
  EXPECT_EQ(w.Finish().value(), R"({
  "note": "<b>",
  "data": {
    "a": "\u003cx\u003e",
    "n": 1.50e+3,
    "e": [],
    "o": {},
    "l": [
      true,
      null,
      {
        "k": "\u00e9"
      }
    ]
  },
  "empty": null
})");
}

TEST(Writer, RawRefusesAnythingButOneValue) {
  for (std::string bad : {"", " ", "{", "[1,]", "1 2", "{}}", "\"a\xff\"", "{\"a\" 1}"}) {
    Writer w(Style{});
    w.BeginArray();
    w.Raw(bad);
    w.EndArray();
    EXPECT_FALSE(w.Finish()) << bad;
  }
}

}  // namespace
}  // namespace vantrel::tool::jsontext

namespace vantrel::tool::jsontext {
namespace {

// A document larger than the pieces compared at a time, so a difference on
// either side of a piece's end is found.
TEST(Writer, EncodesAsHoldsTheWholeTextAgainstTheValue) {
  Value big = Value::Array();
  for (int i = 0; i < 20000; ++i) big.Push(Value::String("item " + std::to_string(i)));
  const Style indented{Escaping::HTMLSafe, true};
  const std::string text = Encode(big, indented).value();
  ASSERT_GT(text.size(), 200u * 1024);
  std::string early = text, late = text;
  early[10] = 'X';
  late[text.size() - 3] = 'X';
  struct Case {
    std::string name;
    Value v;
    Style style;
    std::string text;
    bool same;
  };
  const Case cases[] = {
      {"the very text", big, indented, text, true},
      {"a byte changed early", big, indented, early, false},
      {"a byte changed late", big, indented, late, false},
      {"one byte short", big, indented, text.substr(0, text.size() - 1), false},
      {"one byte more", big, indented, text + " ", false},
      {"another layout", big, Style{Escaping::HTMLSafe, false}, text, false},
      {"an escape the style writes", Value::String("<"), indented, R"("\u003c")", true},
      {"the character the style escapes", Value::String("<"), indented, R"("<")", false},
      {"an empty text", Value::Null(), indented, "", false},
      {"a value that cannot be written", Value::Number("1."), indented, "0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodesAs(c.v, c.style, c.text), c.same) << c.name;
}

}  // namespace
}  // namespace vantrel::tool::jsontext
