// The JSON value of the whole program: objects keep their members in the
// order written, repeated names included, and numbers keep the exact text of
// their literal, so a document can be shown, judged and written back as it
// was given. A value is four words: a document of many values costs little
// more than its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/list.hpp"
#include "internal/tool/jsontext/str.hpp"

namespace vantrel::tool::jsontext {

enum class Kind : std::uint8_t {
  Null = 0,
  Boolean = 1,
  Number = 2,
  String = 3,
  Array = 4,
  Object = 5
};

// The kind as a phrase for messages: "null", "a boolean", "a number",
// "a string", "an array" or "an object".
std::string_view Described(Kind k);

struct Member;

// Its special members are defined once Member is complete, so the header
// reads the same to every compiler.
struct Value {
  // "true"/"false", a number's literal as written, a string's decoded text;
  // empty for null, arrays and objects. The kind sits in the text's spare
  // bytes.
  [[no_unique_address]] Str Text;
  jsontext::Kind Kind = Kind::Null;
  List<Member> Members;  // an object's members, in order
  List<Value> Items;     // an array's elements, in order

  Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  static Value Null();
  static Value Bool(bool b);
  static Value Int(std::int64_t n);
  static Value Uint(std::uint64_t n);
  // A number given by its literal; the writer refuses one that is not JSON.
  static Value Number(std::string_view literal);
  static Value String(std::string_view text);
  static Value Array();
  static Value Array(List<Value> items);
  static Value Object();
  static Value Object(List<Member> members);

  // The value of the last member called `name` (compared byte for byte), or
  // nullptr when there is none or this is not an object.
  const Value* Get(std::string_view name) const;

  // Appends a member (to an object) or an element (to an array). A name
  // given as a literal is not copied.
  Value& Add(Str name, Value v);
  template <std::size_t N>
  Value& Add(const char (&name)[N], Value v) {
    return Add(Str::Static(std::string_view(name, N - 1)), std::move(v));
  }
  Value& Push(Value v);

  // A number literal as a whole number: no fraction or exponent, and within
  // the type's range. The error describes the mismatch in a clause ("is a
  // string", "is 1.5, which is not a whole number", "is 1e3, ...",
  // "is 99999999999999999999, which is out of range").
  base::Result<std::int64_t> Int64() const;
  base::Result<std::uint64_t> Uint64() const;

  // Same kind, same text, same members in the same order, same items.
  bool operator==(const Value& other) const;
};

struct Member {
  Str Name;
  jsontext::Value Value;
  bool operator==(const Member& other) const = default;
};

inline Value::Value() = default;
inline Value::Value(const Value&) = default;
inline Value::Value(Value&&) noexcept = default;
inline Value& Value::operator=(const Value&) = default;
inline Value& Value::operator=(Value&&) noexcept = default;
inline Value::~Value() = default;

}  // namespace vantrel::tool::jsontext
