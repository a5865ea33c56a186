// The declared shape of the JSON report: every key, its JSON kind and whether
// it may be null. Every document is checked against it before anybody prints
// it, and a saved report is checked against it before it is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::adapter::render {

// The schema version of the document Encode writes.
inline constexpr std::string_view kSchemaVersion = "2.5";

// The JSON kind of a node. Integers are numbers.
enum class Kind : std::uint8_t { Object = 0, Array = 1, String = 2, Number = 3, Boolean = 4 };

// "an object", "an array", "a string", "a number"; "a boolean" for Boolean
// and any other value.
std::string_view String(Kind k);

struct Node {
  render::Kind Kind = render::Kind::Object;
  bool Nullable = false;
  // An object's members in the order the document writes them.
  std::vector<std::pair<std::string, Node>> Fields{};
  // An array's element node: exactly one for an array, none otherwise.
  std::vector<Node> Item{};

  // The member's node, or nullptr when the object does not declare it.
  const Node* Field(std::string_view name) const;
};

// The root node of the document; built once, only read afterwards.
const Node& Schema();

// No error when `document` is one JSON value of the schema's shape.
// Otherwise one error joining every problem found, sorted by text.
base::Error ValidateDocument(std::string_view document);

// The same check of a document already parsed, with the names it repeats.
base::Error ValidateValue(const tool::jsontext::Value& document,
                          std::span<const tool::jsontext::Duplicate> repeated = {});

// Whether `finding` has the shape of one element of a layer's findings, as
// ValidateValue judges one inside a document.
bool IsFinding(const tool::jsontext::Value& finding);

}  // namespace vantrel::adapter::render
