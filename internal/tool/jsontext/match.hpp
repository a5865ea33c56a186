// Whether what a Sink is told is exactly a given value: the same kinds, texts,
// numbers' literals, members in the same order and elements, as Value's ==
// judges a tree built from it. Nothing is built; the first difference ends
// the comparing.
#pragma once

#include <vector>

#include "internal/tool/jsontext/sink.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::jsontext {

class Matcher final : public Sink {
 public:
  // `expected` must outlive the matcher.
  explicit Matcher(const Value& expected) : root_(&expected) {}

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

  // True when one whole value was told and it equals the expected one.
  bool Same() const { return !differs_ && root_ == nullptr && open_.empty(); }

 private:
  // The value the next one told must equal, or nullptr once they differ.
  const Value* Next();
  void Leaf(jsontext::Kind kind, std::string_view text);
  void Open(jsontext::Kind kind);
  void Close(jsontext::Kind kind);
  void Differ() { differs_ = true; }

  struct Level {
    const Value* value;
    std::size_t next;  // members or elements matched so far
  };
  const Value* root_;  // until the top-level value is told
  const Value* keyed_ = nullptr;  // the value of the member just named
  std::vector<Level> open_;
  bool differs_ = false;
};

}  // namespace vantrel::tool::jsontext
