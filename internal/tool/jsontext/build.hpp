// The value a Sink is told, as a tree that owns everything it holds.
#pragma once

#include <optional>
#include <vector>

#include "internal/tool/jsontext/sink.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::jsontext {

class Builder final : public Sink {
 public:
  void BeginObject() override;
  void EndObject() override;
  void BeginArray() override;
  void EndArray() override;
  void Key(std::string_view name) override;
  void String(std::string_view text) override;
  void Bool(bool b) override;
  void Null() override;
  void Int(std::int64_t n) override;
  void Uint(std::uint64_t n) override;

  // The first top-level value told; null when none was.
  Value Take();

 private:
  void Place(Value v);
  void Open(Value v);
  void Close();

  // The arrays and objects still open, outermost first, each with the name
  // it will be added under (when its parent is an object).
  struct Level {
    Value value;
    Str name;
  };
  std::vector<Level> open_;
  Str key_;
  std::optional<Value> root_;
};

}  // namespace vantrel::tool::jsontext
