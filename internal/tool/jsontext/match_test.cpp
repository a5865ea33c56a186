/*
 * Checks a Matcher, a Sink that judges a stream of calls against an already parsed value, with
 * tables of expected JSON, a telling and the verdict wanted. A telling is a function over Sink, so
 * the same calls can drive a Matcher and a Builder. The first test runs each telling through both
 * and wants the same verdict from Same() as from == on the built tree. The second feeds the
 * Matcher alone, with tellings that do not amount to exactly one complete value.
 */
#include "internal/tool/jsontext/match.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "internal/tool/jsontext/build.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::tool::jsontext {
namespace {

using Tell = std::function<void(Sink&)>;

// One row of a table. `tell` may be run more than once, so it must make the same calls each time.
struct Case {
  std::string name;
  std::string expected;  // JSON text
  Tell tell;
  bool same;
};

// {"a": <v>} told with `value` for the member.
Tell InA(Tell value) {
  // Captures `value` by copy, since the returned function runs after InA's parameter is gone.
  return [value](Sink& s) {
    s.BeginObject();
    s.Key("a");
    value(s);
    s.EndObject();
  };
}

// Parses the expected text, lets the case tell its value to a Matcher over that tree, and asks for
// the verdict once the telling is over. `expected` is declared first, so it outlives the Matcher
// built on its value.
bool Matches(const Case& c) {
  auto expected = Parse(c.expected);
  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void; the
  // next line does the early return instead.
  EXPECT_TRUE(expected) << c.name;
  if (!expected) return false;
  Matcher m(expected->Value);
  c.tell(m);
  return m.Same();
}

// The matcher must judge exactly as == judges the tree a Builder makes of
// the same telling: the saved-report check relies on it.
TEST(Matcher, JudgesAsEqualityOfTheBuiltTree) {
  const Case cases[] = {
      {"members in order", R"({"a":1,"b":"x"})",
       [](Sink& s) {
         s.BeginObject();
         s.Key("a");
         s.Int(1);
         s.Key("b");
         s.String("x");
         s.EndObject();
       },
       true},
      {"members in another order", R"({"a":1,"b":"x"})",
       [](Sink& s) {
         s.BeginObject();
         s.Key("b");
         s.String("x");
         s.Key("a");
         s.Int(1);
         s.EndObject();
       },
       false},
      {"a member missing", R"({"a":1,"b":2})", InA([](Sink& s) { s.Int(1); }), false},
      {"a member too many", R"({})", InA([](Sink& s) { s.Null(); }), false},
      {"a repeated name", R"({"a":1,"a":2})",
       [](Sink& s) {
         // Members are matched place by place. A lookup by name would find the last `a`, which is
         // 2, and wrongly reject the first.
         s.BeginObject();
         s.Key("a");
         s.Int(1);
         s.Key("a");
         s.Int(2);
         s.EndObject();
       },
       true},
      {"an escaped name", R"({"\u0061":true})", InA([](Sink& s) { s.Bool(true); }), true},
      {"the number's literal", R"({"a":10})", InA([](Sink& s) { s.Int(10); }), true},
      {"10.0 is not 10", R"({"a":10.0})", InA([](Sink& s) { s.Int(10); }), false},
      {"-0 is not 0", R"({"a":-0})", InA([](Sink& s) { s.Int(0); }), false},
      {"a negative number", R"({"a":-12})", InA([](Sink& s) { s.Int(-12); }), true},
      {"the largest unsigned number", R"({"a":18446744073709551615})",
       InA([](Sink& s) { s.Uint(UINT64_MAX); }), true},
      {"a decoded string", R"({"a":"\u003c\n"})", InA([](Sink& s) { s.String("<\n"); }), true},
      {"another string", R"({"a":"x"})", InA([](Sink& s) { s.String("y"); }), false},
      {"a string is not a number", R"({"a":"1"})", InA([](Sink& s) { s.Int(1); }), false},
      {"a string is not a boolean", R"({"a":"true"})", InA([](Sink& s) { s.Bool(true); }),
       false},
      {"null is not an empty string", R"({"a":null})", InA([](Sink& s) { s.String(""); }),
       false},
      {"false", R"({"a":false})", InA([](Sink& s) { s.Bool(false); }), true},
      {"an empty array is not an object", R"({"a":[]})",
       InA([](Sink& s) {
         // Both sides are empty, so the kind alone tells them apart.
         s.BeginObject();
         s.EndObject();
       }),
       false},
      {"elements in order", R"([null,[1,2],{}])",
       [](Sink& s) {
         s.BeginArray();
         s.Null();
         s.BeginArray();
         s.Int(1);
         s.Int(2);
         s.EndArray();
         s.BeginObject();
         s.EndObject();
         s.EndArray();
       },
       true},
      {"an element missing", R"([1,2])",
       [](Sink& s) {
         s.BeginArray();
         s.Int(1);
         s.EndArray();
       },
       false},
      {"an element too many", R"([1])",
       [](Sink& s) {
         s.BeginArray();
         s.Int(1);
         s.Int(2);
         s.EndArray();
       },
       false},
      {"a difference after a nested one", R"([[1],2])",
       [](Sink& s) {
         // The 9 differs from the 1 inside the nested array, and the 2 after it fits: a later
         // match must not wipe out an earlier mismatch.
         s.BeginArray();
         s.BeginArray();
         s.Int(9);
         s.EndArray();
         s.Int(2);
         s.EndArray();
       },
       false},
      {"a bare string", R"("x")", [](Sink& s) { s.String("x"); }, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(c), c.same) << c.name;
    Builder b;
    c.tell(b);
    // == compares number literals as written, so 10.0 and 10 differ here just as they must for the
    // Matcher.
    EXPECT_EQ(b.Take() == Parse(c.expected)->Value, c.same) << c.name;
  }
}

// Silence must not pass for an expected null, and a telling that fits call by call must still fail
// when it is unbalanced or goes on too long.
TEST(Matcher, WantsOneWholeValue) {
  const Case cases[] = {
      {"nothing told", "null", [](Sink&) {}, false},
      {"two values told", "1",
       [](Sink& s) {
         // This first call already completes the expected value; the second has to turn the
         // verdict to false.
         s.Int(1);
         s.Int(1);
       },
       false},
      {"an object left open", "{}", [](Sink& s) { s.BeginObject(); }, false},
      {"a name without its value", R"({"a":1})",
       [](Sink& s) {
         s.BeginObject();
         s.Key("a");
         s.EndObject();
       },
       false},
      {"a closing without an opening", "1",
       [](Sink& s) {
         s.Int(1);
         s.EndArray();
       },
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c), c.same) << c.name;
}

}  // namespace
}  // namespace vantrel::tool::jsontext
