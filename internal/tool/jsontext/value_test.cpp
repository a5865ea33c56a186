#include "internal/tool/jsontext/value.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::jsontext {
namespace {

TEST(Value, WholeNumbers) {
  struct Case {
    Value v;
    std::string int64, uint64;  // the value, or the error clause
  };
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
  Value& list = v.Add("b", Value::Array());
  list.Push(Value::Bool(false));
  list.Push(Value::Uint(7));
  EXPECT_EQ(v.Get("a")->Text, "-3");
  ASSERT_EQ(v.Get("b")->Items.size(), 2u);
  EXPECT_EQ(v.Get("b")->Items[0].Text, "false");
  EXPECT_EQ(v.Get("b")->Items[1].Kind, Kind::Number);
}

}  // namespace
}  // namespace vantrel::tool::jsontext
