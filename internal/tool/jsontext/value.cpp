/*
 * Builds JSON values, looks up members and turns number literals into integers. The factories set
 * Kind and fill just the field that kind uses, leaving the others empty, which lets equality
 * compare all fields without looking at the kind first. Numbers stay text until Int64 or Uint64
 * parses them through WholeNumber.
 */
#include "internal/tool/jsontext/value.hpp"

#include <charconv>
#include <type_traits>

namespace vantrel::tool::jsontext {

std::string_view Described(Kind k) {
  switch (k) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  // Reached only when k holds a number outside the enumerators.
  return "an unknown kind";
}

Value Value::Null() { return {}; }

Value Value::Bool(bool b) {
  Value v;
  v.Kind = Kind::Boolean;
  // Both literals live as long as the program, so copies of a boolean share these bytes and
  // allocate nothing.
  v.Text = Str::Static(b ? "true" : "false");
  return v;
}

Value Value::Int(std::int64_t n) { return Number(std::to_string(n)); }

Value Value::Uint(std::uint64_t n) { return Number(std::to_string(n)); }

Value Value::Number(std::string_view literal) {
  Value v;
  v.Kind = Kind::Number;
  // Converting the view to a Str copies the bytes, so Int and Uint may pass a temporary string.
  v.Text = literal;
  return v;
}

Value Value::String(std::string_view text) {
  Value v;
  v.Kind = Kind::String;
  v.Text = text;
  return v;
}

Value Value::Array() { return Array(List<Value>()); }

Value Value::Array(List<Value> items) {
  Value v;
  v.Kind = Kind::Array;
  v.Items = std::move(items);
  return v;
}

Value Value::Object() { return Object(List<Member>()); }

Value Value::Object(List<Member> members) {
  Value v;
  v.Kind = Kind::Object;
  v.Members = std::move(members);
  return v;
}

const Value* Value::Get(std::string_view name) const {
  if (Kind != Kind::Object) return nullptr;
  // Searches from the back, so for {"a":1,"a":2} the name a finds 2.
  for (auto it = Members.rbegin(); it != Members.rend(); ++it) {
    if (it->Name == name) return &it->Value;
  }
  return nullptr;
}

// Kind stays as it is, so the value must already be an object for Get to find the new member.
Value& Value::Add(Str name, Value v) {
  Members.push_back(Member{std::move(name), std::move(v)});
  return Members.back().Value;
}

Value& Value::Push(Value v) {
  Items.push_back(std::move(v));
  return Items.back();
}

namespace {

template <class T>
base::Result<T> WholeNumber(const Value& v) {
  if (v.Kind != Kind::Number) return base::Fail(base::Errorf("is {}", Described(v.Kind)));
  // Tested before parsing, because from_chars would read 1 from 1.5, stop at the point and end in
  // the vaguer message below.
  if (v.Text.view().find_first_of(".eE") != std::string_view::npos) {
    return base::Fail(base::Errorf("is {}, which is not a whole number", v.Text));
  }
  T n{};
  const char* end = v.Text.data() + v.Text.size();
  auto [ptr, ec] = std::from_chars(v.Text.data(), end, n);
  // The whole literal must be used up; digits followed by other bytes do not count as a number.
  if (ec == std::errc() && ptr == end) return n;
  // A minus sign stops an unsigned reading at once: that too is out of range.
  if (ec == std::errc::result_out_of_range ||
      (std::is_unsigned_v<T> && !v.Text.empty() && v.Text[0] == '-')) {
    return base::Fail(base::Errorf("is {}, which is out of range", v.Text));
  }
  return base::Fail(base::Errorf("is {}, which is not a number", v.Text));
}

}  // namespace

base::Result<std::int64_t> Value::Int64() const { return WholeNumber<std::int64_t>(*this); }
base::Result<std::uint64_t> Value::Uint64() const { return WholeNumber<std::uint64_t>(*this); }

// Numbers compare by their literals, so 1 and 1.0 are different values.
bool Value::operator==(const Value& other) const {
  return Kind == other.Kind && Text == other.Text && Members == other.Members &&
         Items == other.Items;
}

}  // namespace vantrel::tool::jsontext
