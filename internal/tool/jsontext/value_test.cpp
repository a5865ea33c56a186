/*
 * Checks how values are built, converted, changed and compared. The cases pin the exact error
 * clauses as well as the results, since callers show those clauses in messages. Others cover the
 * vector-like behaviour of lists, the independence of copies, and texts that act as strings.
 */
#include "internal/tool/jsontext/value.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::tool::jsontext {
namespace {

// Runs each value through both conversions and compares the outcome as text, so one table covers
// successes and errors alike.
TEST(Value, WholeNumbers) {
  struct Case {
    Value v;
    std::string int64, uint64;  // the value, or the error clause
  };
  // The large literals sit at the edges: 9223372036854775808 is one past the signed maximum but
  // fits unsigned, and 18446744073709551616 is one past the unsigned maximum. -0 reads as 0 when
  // signed, while the unsigned reading stops at the minus.
  const Case cases[] = {
      {Value::Number("0"), "0", "0"},
      {Value::Number("-0"), "0", "is -0, which is out of range"},
      {Value::Number("-9223372036854775808"), "-9223372036854775808",
       "is -9223372036854775808, which is out of range"},
      {Value::Number("9223372036854775808"), "is 9223372036854775808, which is out of range",
       "9223372036854775808"},
      {Value::Number("18446744073709551616"), "is 18446744073709551616, which is out of range",
       "is 18446744073709551616, which is out of range"},
      {Value::Number("1.5"), "is 1.5, which is not a whole number",
       "is 1.5, which is not a whole number"},
      {Value::Number("1e3"), "is 1e3, which is not a whole number",
       "is 1e3, which is not a whole number"},
      {Value::Number("1.0"), "is 1.0, which is not a whole number",
       "is 1.0, which is not a whole number"},
      {Value::String("5"), "is a string", "is a string"},
      {Value::Null(), "is null", "is null"},
      {Value::Object(), "is an object", "is an object"},
  };
  for (const Case& c : cases) {
    auto i = c.v.Int64();
    auto u = c.v.Uint64();
    EXPECT_EQ(i ? std::to_string(*i) : i.error().Message(), c.int64) << c.v.Text;
    EXPECT_EQ(u ? std::to_string(*u) : u.error().Message(), c.uint64) << c.v.Text;
  }
}

TEST(Value, BuiltValues) {
  Value v = Value::Object();
  v.Add("a", Value::Int(-3));
  // The reference points at the member stored inside v, so pushing through it changes v itself; v
  // gains no further member while it is in use.
  Value& list = v.Add("b", Value::Array());
  list.Push(Value::Bool(false));
  list.Push(Value::Uint(7));
  // Numbers are kept as text, so the expected value is the literal rather than an integer.
  EXPECT_EQ(v.Get("a")->Text, "-3");
  ASSERT_EQ(v.Get("b")->Items.size(), 2u);
  EXPECT_EQ(v.Get("b")->Items[0].Text, "false");
  EXPECT_EQ(v.Get("b")->Items[1].Kind, Kind::Number);
}

TEST(Value, ListsChangeAsVectorsDo) {
  Value a = Value::Array({Value::Int(1), Value::Int(2)});
  // Growing past every block while pushing one of its own elements.
  for (int i = 0; i < 40; ++i) a.Push(a.Items[0]);
  // Two elements at the start and 40 pushed make 42, and each pushed one is a copy of the first,
  // hence the "1" at index 41.
  ASSERT_EQ(a.Items.size(), 42u);
  EXPECT_EQ(a.Items[41].Text, "1");
  // Leaves 1 and 2; the inserts then put 0 in front and 3 at the end.
  a.Items.erase(a.Items.begin() + 2, a.Items.end());
  a.Items.insert(a.Items.begin(), Value::Int(0));
  a.Items.insert(a.Items.end(), Value::Int(3));
  std::vector<std::string> texts;
  for (const Value& v : a.Items) texts.push_back(v.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3"}));

  Value copy = a;
  // Erasing from the copy must leave the original at four elements, which shows that the two share
  // no list.
  copy.Items.erase(copy.Items.begin());
  EXPECT_EQ(a.Items.size(), 4u);
  EXPECT_FALSE(copy == a);
  copy.Items.insert(copy.Items.begin(), Value::Int(0));
  EXPECT_TRUE(copy == a);
  Value moved = std::move(copy);
  EXPECT_TRUE(moved == a);
  EXPECT_TRUE(copy.Items.empty());  // NOLINT: a moved-from list is empty
  // With four elements, index 4 is the first one out of range.
  EXPECT_THROW((void)a.Items.at(4), std::out_of_range);
}

TEST(Value, TextsCompareAndConvertAsStrings) {
  const Value s = Value::String("b");
  EXPECT_TRUE(s.Text == "b");
  EXPECT_TRUE(s.Text == std::string("b"));
  EXPECT_TRUE(s.Text < std::string_view("c"));
  EXPECT_EQ(std::string(s.Text) + "!", "b!");
  EXPECT_EQ(fmt::format("[{}]", s.Text), "[b]");
  const Value t = Value::Bool(true);
  const Value copy = t;
  // Comparing the pointers, not the characters, is what proves that the copy shares the bytes.
  EXPECT_EQ(copy.Text.data(), t.Text.data());  // a literal is not copied
  EXPECT_TRUE(Value::String("").Text.empty());
}

}  // namespace
}  // namespace vantrel::tool::jsontext
