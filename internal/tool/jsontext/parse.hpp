// Reading JSON text into a Value, with every fault placed at a byte so a
// person can find it in what they pasted.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::jsontext {

// Arrays and objects nest at most this deep.
inline constexpr int kMaxDepth = 64;

// A name given again in one object: the JSON Pointer (RFC 6901) of that
// object ("" for the top-level value) and the decoded name.
struct Duplicate {
  std::string Path{};
  std::string Name{};
  bool operator==(const Duplicate&) const = default;
};

// Appends one reference token of a JSON Pointer: "/" and the name with "~"
// written "~0" and "/" written "~1".
void AppendPointerToken(std::string& pointer, std::string_view name);

// The payload of every Parse failure; the error's sentence is Text().
struct Error {
  std::int64_t Offset = 0;
  std::string Problem{};
  std::string Text() const;  // "<problem> at byte <offset>"
};

struct Parsed {
  jsontext::Value Value{};
  std::vector<Duplicate> Duplicates{};  // in document order; empty when none
};

// Reads exactly one JSON value (white space around it allowed). Problems:
// "is not valid UTF-8", "nests deeper than 64 levels", "is not valid JSON",
// "ends before its JSON value does", "goes on after its JSON value"; the
// error carries an Error (base::As<jsontext::Error>). The value owns all it
// holds.
base::Result<Parsed> Parse(std::string_view data);

// A document read once and kept whole, for large inputs: its texts are views
// of the input it owns (or decoded into its arena) and its lists are blocks
// of that arena, so reading copies almost nothing and dropping it frees a
// few blocks. The tree is only lent; a copy of any part of it owns itself.
class Document {
 public:
  Document();  // null, with no repeated names
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  const jsontext::Value& Root() const;
  std::span<const Duplicate> Duplicates() const;  // as Parsed's
  std::string_view Input() const;

 private:
  friend base::Result<Document> ParseDocument(std::string input);
  struct Held;
  std::unique_ptr<Held> held_;
};

// As Parse, with the same faults at the same bytes.
base::Result<Document> ParseDocument(std::string input);

}  // namespace vantrel::tool::jsontext
