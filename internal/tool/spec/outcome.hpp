// What a tool gives back: an Outcome for input it could read, a Refusal for
// input it cannot use.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/word.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::spec {

struct Check {
  std::string ID{};  // a word of the tool's check order
  core::status::Status Status{};
  std::string Summary{};
};

class BlockKind : public base::Word<BlockKind> {
 public:
  using Word::Word;
  bool Valid() const;  // fields, code or text
  static const BlockKind Fields, Code, Text;
};

inline const BlockKind BlockKind::Fields{"fields"};
inline const BlockKind BlockKind::Code{"code"};
inline const BlockKind BlockKind::Text{"text"};

// fields, code, text.
const std::vector<BlockKind>& BlockKinds();

struct Field {
  std::string Label{};
  std::string Value{};
  std::string Note{};             // empty when none
  core::status::Status Status{};  // empty when the row has none
};

struct Block {
  BlockKind Kind{};
  std::string Title{};
  std::vector<Field> Fields{};  // "fields" blocks
  std::string Language{};       // "code" blocks: the notation of the body
  std::string Body{};           // "code" and "text" blocks
};

struct Outcome {
  std::vector<std::string> Notes{};       // whole sentences about the input
  std::vector<Check> Checks{};            // ordered by SortChecks
  std::optional<jsontext::Value> Data{};  // the tool's own record; may be absent
  std::vector<Block> View{};
};

// Input a tool cannot use. The error a tool returns for it (Err) has the
// reason as its whole text and carries the Refusal for base::As.
struct Refusal {
  std::string Reason{};
  const std::string& Error() const { return Reason; }
  base::Error Err() const;
};

// Orders the checks in place, stably, by status (FAIL, WARN, UNKNOWN, PASS,
// then any other word) and then by the position of the ID in `order` (an ID
// not in it after every listed one); returns the same list.
std::vector<Check>& SortChecks(std::vector<Check>& checks, std::span<const std::string> order);

}  // namespace vantrel::tool::spec
