/*
 * Pins down what reading JSON text gives: the exact sentence and byte of each fault, number
 * literals kept as written, decoded strings, repeated names with their pointers, and the nesting
 * limit. Parse is tested first and then serves as the yardstick for ParseDocument and
 * ParseInPlace, which must give equal trees, faults and repeated names. The later tests also cover
 * what borrowing from an input and an arena adds: where texts lie, what moves and copies keep,
 * what a taker receives, and how an arena rewinds.
 */
#include "internal/tool/jsontext/parse.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/tool/jsontext/arena.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::tool::jsontext {
namespace {

// The error text of parsing `data`, or "ok".
std::string FaultOf(std::string_view data) {
  auto parsed = Parse(data);
  return parsed ? "ok" : parsed.error().Message();
}

TEST(Parse, FaultsCarryTheirProblemAndByte) {
  struct Case {
    std::string data;
    std::string want;
  };
  // Positions count bytes from 1: in `{"a":tx}` the t is byte 6, and the x that breaks the literal
  // is byte 7. Where a zero stands matters too. `01` at the top is the value 0 followed by a token
  // ending at 2, so it goes on after its value at byte 3, while `[01]` is invalid at its third
  // byte.
  const Case cases[] = {
      // UTF-8 is checked before any JSON reading, at the first bad byte from 1.
      {"[\"a\xff\"]", "is not valid UTF-8 at byte 4"},
      {"{\"\xed\xa0\x80\":1}", "is not valid UTF-8 at byte 3"},  // a surrogate in UTF-8
      {"\"\xc0\xaf\"", "is not valid UTF-8 at byte 2"},          // over-long
      {"[1, 2\xe2\x82", "is not valid UTF-8 at byte 6"},         // cut short
      // The input ends inside a value or holds none.
      {"", "ends before its JSON value does at byte 0"},
      {" \n\t ", "ends before its JSON value does at byte 4"},
      {"{\"a\":", "ends before its JSON value does at byte 5"},
      {"[1, 2", "ends before its JSON value does at byte 5"},
      {"\"abc", "ends before its JSON value does at byte 4"},
      {"tru", "ends before its JSON value does at byte 3"},
      {"-", "ends before its JSON value does at byte 1"},
      {"1.", "ends before its JSON value does at byte 2"},
      // A fault on the last byte is a fault there, not an early end.
      {"[1,]", "is not valid JSON at byte 4"},
      {"x", "is not valid JSON at byte 1"},
      // Faults inside the input, at the offending byte counted from 1.
      {"[1,] ", "is not valid JSON at byte 4"},
      {"{\"a\" 1}", "is not valid JSON at byte 6"},
      {"{\"a\":tx}", "is not valid JSON at byte 7"},
      {"[\"\\q\"]", "is not valid JSON at byte 4"},
      {"[\"a\\u12g4\"]", "is not valid JSON at byte 8"},
      {"[\"a\tb\"]", "is not valid JSON at byte 4"},
      {"['a']", "is not valid JSON at byte 2"},
      {"{a:1}", "is not valid JSON at byte 2"},
      {"[01]", "is not valid JSON at byte 3"},
      {"[1.e3]", "is not valid JSON at byte 4"},
      {"[+1]", "is not valid JSON at byte 2"},
      {"[True]", "is not valid JSON at byte 2"},
      {"{\"a\":1,}", "is not valid JSON at byte 8"},
      {"{\"a\":1,} ", "is not valid JSON at byte 8"},
      {"[1 2]", "is not valid JSON at byte 4"},
      {"[1}", "is not valid JSON at byte 3"},
      {"[1} ", "is not valid JSON at byte 3"},
      {"/* c */ 1", "is not valid JSON at byte 1"},
      // Content after the value: one more than the end of the extra token,
      // or than the end of the value when no token could be read.
      {"1 2", "goes on after its JSON value at byte 4"},
      {"01", "goes on after its JSON value at byte 3"},
      {"[1] [2]", "goes on after its JSON value at byte 6"},
      {"{} x", "goes on after its JSON value at byte 3"},
      {"\"a\" \"bc\"  ", "goes on after its JSON value at byte 9"},
      {"null,", "goes on after its JSON value at byte 5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FaultOf(c.data), c.want) << c.data;
  }
}

TEST(Parse, ErrorCarriesOffsetAndProblem) {
  // `[1,` takes three bytes, the line break one and the blanks two, so the x is byte 7. The line
  // break does not start a new count.
  auto parsed = Parse("[1,\n  x]");
  ASSERT_FALSE(parsed);
  const Error* e = base::As<Error>(parsed.error());
  // ASSERT, because `e` is dereferenced below.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Offset, 7);
  EXPECT_EQ(e->Problem, "is not valid JSON");
  EXPECT_EQ(e->Text(), parsed.error().Message());
}

TEST(Parse, AnyKindAtTheTop) {
  struct Case {
    std::string data;
    Kind kind;
    std::string text;
  };
  // Booleans keep their word as Text and numbers their literal, while null, arrays and objects
  // leave it empty. White space around the value does not reach Text.
  const Case cases[] = {
      {"null", Kind::Null, ""},          {" true ", Kind::Boolean, "true"},
      {"false", Kind::Boolean, "false"}, {"-0", Kind::Number, "-0"},
      {"\"x\"", Kind::String, "x"},      {"[]", Kind::Array, ""},
      {"\r\n{}\t", Kind::Object, ""},
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.data);
    ASSERT_TRUE(parsed) << c.data << ": " << parsed.error().Message();
    EXPECT_EQ(parsed->Value.Kind, c.kind) << c.data;
    EXPECT_EQ(parsed->Value.Text, c.text) << c.data;
  }
}

TEST(Parse, NumbersKeepTheirLiteral) {
  // Literals that a number type would change must come back as written: 1.50e+3 has a spare zero
  // and a plus sign, the 30-digit number does not fit 64 bits, and -1e-400 is too small for a
  // double.
  auto parsed = Parse(
      "[1.50e+3, -0, 0, 10, 10.0, 1E2, 9223372036854775807, 123456789012345678901234567890, "
      "-1e-400]");
  ASSERT_TRUE(parsed) << parsed.error().Message();
  std::vector<std::string> texts;
  for (const Value& v : parsed->Value.Items) {
    EXPECT_EQ(v.Kind, Kind::Number);
    texts.push_back(v.Text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"1.50e+3", "-0", "0", "10", "10.0", "1E2",
                                             "9223372036854775807",
                                             "123456789012345678901234567890", "-1e-400"}));
  EXPECT_FALSE(parsed->Value.Items[1] == parsed->Value.Items[2]);  // -0 is not 0
  EXPECT_FALSE(parsed->Value.Items[3] == parsed->Value.Items[4]);  // 10 is not 10.0
  // The largest value an int64 holds must still convert.
  EXPECT_EQ(parsed->Value.Items[6].Int64().value(), INT64_MAX);
}

TEST(Parse, StringsAreDecoded) {
  // Two wanted strings are shaped by C++ rules. The one ending in A is split in two, because A
  // would otherwise be read as part of the hex escape before it. The NUL one is given a length,
  // because a plain literal would stop at the NUL and come out empty.
  struct Case {
    std::string data;
    std::string want;
  };
  const Case cases[] = {
      {R"("a\"b\\c\/d\b\f\n\r\t")", "a\"b\\c/d\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac"},
      {"\"caf\xc3\xa9 \xf0\x9f\x98\x80\"", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
      // Lone surrogates become U+FFFD; what follows stands on its own.
      {R"("\ud800")", "\xef\xbf\xbd"},
      {R"("\udc00x")", "\xef\xbf\xbdx"},
      {R"("\ud800\u0041")",
       "\xef\xbf\xbd"
       "A"},
      {R"("\ud800\ud800\udc00")", "\xef\xbf\xbd\xf0\x90\x80\x80"},
      {R"("\ud800\n")", "\xef\xbf\xbd\n"},
      {R"("\u0000")", std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.data);
    ASSERT_TRUE(parsed) << c.data << ": " << parsed.error().Message();
    EXPECT_EQ(parsed->Value.Text, c.want) << c.data;
  }
}

TEST(Parse, RepeatedNamesAreKeptAndReported) {
  struct Case {
    std::string data;
    std::vector<Duplicate> want;
  };
  // Each giving of a name after its first makes one entry, so three `a` give two. Entries come in
  // the order the names are read: in the row with two `t`, the second `t` is reported before the
  // repeat inside its value, so `t` stands ahead of `/t` with `b`.
  const Case cases[] = {
      {R"({"a":1,"b":2})", {}},
      {R"({"a":1,"a":2})", {{"", "a"}}},
      {R"({"a":1,"b":{"a":1,"a":2}})", {{"/b", "a"}}},
      {R"({"b":[{"a":1,"a":2}]})", {{"/b/0", "a"}}},
      {R"({"b":[0,{"c":{"x":1,"x":2}}]})", {{"/b/1/c", "x"}}},
      {R"({"x/y~z":{"a":1,"a":2}})", {{"/x~1y~0z", "a"}}},
      {R"({"a":1,"\u0061":2})", {{"", "a"}}},  // compared after decoding
      {R"({"a":1,"a":2,"a":3})", {{"", "a"}, {"", "a"}}},
      {R"({"t":{"a":1,"a":2},"t":{"b":1,"b":2}})", {{"/t", "a"}, {"", "t"}, {"/t", "b"}}},
      {R"({"A":1,"a":2})", {}},  // byte for byte
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.data);
    ASSERT_TRUE(parsed) << c.data << ": " << parsed.error().Message();
    EXPECT_EQ(parsed->Duplicates, c.want) << c.data;
  }
}

TEST(Parse, RepeatedNamesInALargeObject) {
  std::string doc = "{";
  // A hundred names are well past the 16 that are compared one by one, so the hash set does the
  // work. The last comma leaves room for the repeats added next.
  for (int i = 0; i < 100; ++i) doc += fmt::format("\"k{}\":{},", i, i);
  // k3 was among the first names, put into the set together, and k99 went in on its own, so a
  // repeat is found for both ways in.
  doc += "\"k3\":\"again\",\"k99\":null}";
  auto parsed = Parse(doc);
  ASSERT_TRUE(parsed) << parsed.error().Message();
  EXPECT_EQ(parsed->Duplicates, (std::vector<Duplicate>{{"", "k3"}, {"", "k99"}}));
  // The 100 members and the 2 repeats: a repeated name is reported but not dropped.
  ASSERT_EQ(parsed->Value.Members.size(), 102u);
  // The first k3 keeps its place and value, while Get goes to the later one.
  EXPECT_EQ(parsed->Value.Members[3].Value.Text, "3");
  EXPECT_EQ(parsed->Value.Get("k3")->Text, "again");
}

TEST(Parse, MembersKeepTheirOrderAndGetFindsTheLast) {
  auto parsed = Parse(R"({"z":1,"a":2,"z":3})");
  ASSERT_TRUE(parsed);
  const Value& v = parsed->Value;
  ASSERT_EQ(v.Members.size(), 3u);
  EXPECT_EQ(v.Members[0].Name, "z");
  EXPECT_EQ(v.Members[1].Name, "a");
  EXPECT_EQ(v.Members[0].Value.Text, "1");
  ASSERT_NE(v.Get("z"), nullptr);
  EXPECT_EQ(v.Get("z")->Text, "3");
  // Names are told apart by case, and a name not found gives null.
  EXPECT_EQ(v.Get("Z"), nullptr);
  // Asking an array for a member gives null as well, so callers need not check the kind first.
  EXPECT_EQ(Value::Array().Get("z"), nullptr);
}

TEST(Parse, NestsAtMostSixtyFourLevels) {
  // Builds `levels` containers around `inner`. An object level opens with the five bytes `{"k":`
  // and needs a value inside, so the innermost object cannot be left with an empty `inner`.
  auto nested = [](int levels, char open, std::string_view inner) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open == '[' ? "[" : "{\"k\":";
    s += inner;
    for (int i = 0; i < levels; ++i) s += open == '[' ? "]" : "}";
    return s;
  };
  EXPECT_EQ(FaultOf(nested(64, '[', "")), "ok");
  EXPECT_EQ(FaultOf(nested(65, '[', "")), "nests deeper than 64 levels at byte 64");
  EXPECT_EQ(FaultOf(nested(64, '{', "1")), "ok");
  // The inner `{}` is the 65th level and opens after 64 * 5 = 320 bytes. A depth fault gives the
  // number of bytes before the bracket, so 320 and not 321.
  EXPECT_EQ(FaultOf(nested(64, '{', "{}")), "nests deeper than 64 levels at byte 320");
  // A very deep input fails at the 65th bracket without reading further.
  EXPECT_EQ(FaultOf(std::string(100000, '[')), "nests deeper than 64 levels at byte 64");
}

}  // namespace
}  // namespace vantrel::tool::jsontext

namespace vantrel::tool::jsontext {
namespace {

TEST(ParseDocument, ReadsAsParseDoes) {
  // The good inputs mix plain and escaped strings, an empty name, empty containers and nested
  // repeats, so texts are both borrowed and decoded. The bad ones bring out the five problems in
  // turn: bad UTF-8, an early end, invalid JSON, extra content and too much depth.
  const std::string inputs[] = {
      R"({"a":[1,-0,1.50e+3,true,false,null],"b":{"a":1,"a":"x\ty\u00e9\ud83d\ude00"},"":{}})",
      R"(["", "plain", "esc\"aped", {"x~/y":[{"q":1,"q":2}]}, []])",
      "\"ab\"",
      "7",
      "[\"a\xff\"]",
      "{\"a\":",
      "[1,]",
      "1 2",
      std::string(65, '['),
  };
  for (const std::string& input : inputs) {
    auto parsed = Parse(input);
    auto document = ParseDocument(input);
    // Stops the test on a disagreement, since the lines below read the same side of both results.
    ASSERT_EQ(parsed.has_value(), document.has_value()) << input;
    if (!parsed) {
      EXPECT_EQ(document.error().Message(), parsed.error().Message()) << input;
      EXPECT_EQ(base::As<Error>(document.error())->Offset, base::As<Error>(parsed.error())->Offset);
      continue;
    }
    // One tree owns its texts and the other borrows them, so equality must go by content and not
    // by where the text lies.
    EXPECT_TRUE(document->Root() == parsed->Value) << input;
    // Copied into a vector because std::span has no == of its own.
    EXPECT_EQ(std::vector<Duplicate>(document->Duplicates().begin(), document->Duplicates().end()),
              parsed->Duplicates)
        << input;
    EXPECT_EQ(document->Input(), input);
  }
}

TEST(ParseDocument, TextsAreViewsOfTheInputAndCopiesOwnTheirs) {
  auto document = ParseDocument(R"({"name":"plain","escaped":"a\nb","list":[1,"two"]})");
  ASSERT_TRUE(document);
  const std::string_view input = document->Input();
  const Value& root = document->Root();
  const Str& plain = root.Get("name")->Text;
  // An address inside the input shows that the text was not copied. The escaped string cannot be
  // such a view: it takes four bytes as written and three once decoded.
  EXPECT_TRUE(plain.data() >= input.data() && plain.data() < input.data() + input.size());
  EXPECT_EQ(root.Get("escaped")->Text, "a\nb");

  // Copies outlive the document; a move keeps the tree where it was.
  Value copy = root;
  Document moved = std::move(*document);
  // Compares addresses. The tree sits behind the document's pointer, so a move hands over that
  // pointer and `plain` still refers to the same text.
  EXPECT_EQ(&moved.Root().Get("name")->Text, &plain);
  // Drops the tree, its arena and its input. From here on `root`, `plain` and `input` dangle, and
  // `copy` must stand on its own.
  moved = Document();
  EXPECT_EQ(moved.Root().Kind, Kind::Null);
  EXPECT_EQ(copy.Get("name")->Text, "plain");
  EXPECT_EQ(copy.Get("escaped")->Text, "a\nb");
  ASSERT_EQ(copy.Get("list")->Items.size(), 2u);
  EXPECT_EQ(copy.Get("list")->Items[1].Text, "two");

  // A short input sits inside a string object: the document keeps it in place.
  auto small = ParseDocument("\"ab\"");
  ASSERT_TRUE(small);
  Document kept = std::move(*small);
  EXPECT_EQ(kept.Root().Text, "ab");
}

TEST(ParseDocument, ACopyChangesWithoutTouchingTheDocument) {
  auto document = ParseDocument(R"({"a":1,"b":[true,"x"]})");
  ASSERT_TRUE(document);
  Value copy = document->Root();
  copy.Members.insert(copy.Members.begin(), Member{"first", Value::Null()});
  // The members were `a`, `b` and became `first`, `a`, `b`; index 1 takes out `a`.
  copy.Members.erase(copy.Members.begin() + 1);
  // Taken after the insert and the erase, since both can move the members.
  Value* list = &copy.Members.back().Value;
  // The pushed value comes from the very list that has to grow, and it must arrive whole as a
  // second "x".
  list->Push(list->Items[1]);
  list->Items[0] = Value::String("changed");
  EXPECT_EQ(Compact(copy).value(), R"({"first":null,"b":["changed","x","x"]})");
  // The document's lists lie in arena blocks; its unchanged text shows that the copy shares none
  // of them.
  EXPECT_EQ(Compact(document->Root()).value(), R"({"a":1,"b":[true,"x"]})");
}

// Takes the elements of the top-level member "take" and nothing else.
class TakeTop final : public Taker {
 public:
  bool Takes(std::span<const PathStep> path) override {
    // A path of one step rules out `/deep/take`, which has two. Name is tested before it is read,
    // because an index step has none.
    return path.size() == 1 && path[0].Name && *path[0].Name == "take";
  }
  void Take(const Value& element, std::span<const PathStep> path) override {
    // The element is written out as text at once, since neither it nor what it borrows may be kept
    // after the return.
    taken.push_back(fmt::format("{}:{}", path.back().Index, Compact(element).value()));
  }
  std::vector<std::string> taken;
};

TEST(ParseInPlace, ATakerGetsTheElementsItPicksAndTheTreeKeepsTheRest) {
  const std::string input =
      R"({"keep":[1,2],"take":[{"a":"x\ny"},[3],"s"],"deep":{"take":[7]},"take":[8]})";
  TakeTop taker;
  auto document = ParseInPlace(input, &taker);
  ASSERT_TRUE(document) << document.error().Message();
  // Indices belong to their own array, so the second `take` starts at 0 again and its 8 is told as
  // `0:8`.
  EXPECT_EQ(taker.taken,
            (std::vector<std::string>{R"(0:{"a":"x\ny"})", "1:[3]", R"(2:"s")", "0:8"}));
  // Taken arrays stay in the tree as empty ones, and the array under `deep` keeps its 7.
  EXPECT_EQ(Compact(document->Root()).value(),
            R"({"keep":[1,2],"take":[],"deep":{"take":[7]},"take":[]})");
  // The text stays the caller's.
  EXPECT_EQ(document->Input().data(), input.data());
  const std::vector<Duplicate> repeated(document->Duplicates().begin(),
                                        document->Duplicates().end());
  // Both `take` members are picked, and the repeated name is still reported.
  EXPECT_EQ(repeated, (std::vector<Duplicate>{{"", "take"}}));
}

TEST(ParseInPlace, FaultsAndRepeatedNamesInsideTakenElementsAreTheSame) {
  // In the first input the element 1 has already been taken when the fault comes. In the last,
  // taken elements count their depth from the top as others do: the object and the array are
  // levels 1 and 2, so the 63rd of the 70 brackets is level 65 and fails at byte 71 with or
  // without a taker.
  const std::string inputs[] = {
      R"({"take":[1,{"a":}]})",
      R"({"take":[1,{"a":1,"a":2}]})",
      "{\"take\":[\"\xff\"]}",
      R"({"take":[)" + std::string(70, '['),
  };
  for (const std::string& input : inputs) {
    TakeTop taker;
    auto parsed = Parse(input);
    auto document = ParseInPlace(input, &taker);
    ASSERT_EQ(parsed.has_value(), document.has_value()) << input;
    if (!parsed) {
      EXPECT_EQ(document.error().Message(), parsed.error().Message()) << input;
      continue;
    }
    EXPECT_EQ(std::vector<Duplicate>(document->Duplicates().begin(), document->Duplicates().end()),
              parsed->Duplicates)
        << input;
  }
}

TEST(Arena, ARewindGivesBackEverythingSinceTheMark) {
  // The 16 and 40 bytes fit one block of 64 together, and the 500 do not.
  Arena arena(64);
  arena.Allocate(16);
  const Arena::Mark mark = arena.Here();
  void* first = arena.Allocate(40);
  arena.Allocate(500);  // a block of its own
  arena.Rewind(mark);
  // The same address again shows that the rewind went back to the block in use before the large
  // one, and to the place just after the first 16 bytes.
  EXPECT_EQ(arena.Allocate(40), first);
}

}  // namespace
}  // namespace vantrel::tool::jsontext
