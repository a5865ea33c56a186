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

// One step of the way from the top-level value: a member's name, or an
// element's index when Name is null.
struct PathStep {
  const Str* Name;
  std::size_t Index;
};

// Takes the elements of arrays it picks as soon as each is read, instead of
// leaving them in the tree: a document far larger than what is held at any
// time can be looked through, an element at a time.
class Taker {
 public:
  virtual ~Taker() = default;
  // Whether the elements of the array at `path` are taken; asked as it opens.
  virtual bool Takes(std::span<const PathStep> path) = 0;
  // One element, read whole, at `path` (its index last). It and all it
  // borrows are gone once this returns; the array is left without it.
  virtual void Take(const Value& element, std::span<const PathStep> path) = 0;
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
  friend base::Result<Document> ParseInPlace(std::string_view input, Taker* taker);
  struct Held;
  std::unique_ptr<Held> held_;
};

// As Parse, with the same faults at the same bytes.
base::Result<Document> ParseDocument(std::string input);

// As ParseDocument, of text the caller keeps for as long as the document
// lives. A taker, when given, gets the elements of the arrays it picks, and
// the space each took is used again for the next.
base::Result<Document> ParseInPlace(std::string_view input, Taker* taker = nullptr);

}  // namespace vantrel::tool::jsontext
