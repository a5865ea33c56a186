// A JSON document told value by value, so one piece of code that describes a
// document can build it as a tree, write it, or hold it against a tree
// already read, without making more than each needs.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel::tool::jsontext {

class Sink {
 public:
  virtual ~Sink() = default;

  virtual void BeginObject() = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray() = 0;
  // A member name; the next value told is that member's.
  virtual void Key(std::string_view name) = 0;
  virtual void String(std::string_view text) = 0;
  virtual void Bool(bool b) = 0;
  virtual void Null() = 0;
  virtual void Int(std::int64_t n) = 0;
  virtual void Uint(std::uint64_t n) = 0;
};

}  // namespace vantrel::tool::jsontext
