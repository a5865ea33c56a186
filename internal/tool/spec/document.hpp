// The tool document, schema "1.0": how the command line hands an outcome to
// programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::spec {

inline constexpr std::string_view kDocumentSchema = "1.0";

struct Program {
  std::string Name{};
  std::string Version{};
};

struct DocumentCheck {
  std::string ID{};
  core::status::Status Status{};
  std::string Summary{};
};

struct DocumentField {
  std::string Label{};
  std::string Value{};
  std::optional<std::string> Note{};             // null when empty
  std::optional<core::status::Status> Status{};  // null when none
};

// Which of Fields, Language and Body a block carries follows its kind.
struct DocumentBlock {
  std::string Kind{};
  std::string Title{};
  std::optional<std::vector<DocumentField>> Fields{};  // "fields" only
  std::optional<std::string> Language{};               // "code" only
  std::optional<std::string> Body{};                   // every kind but "fields"
};

struct Document {
  std::string SchemaVersion{};
  spec::Program Program{};
  std::string Tool{};
  std::string EvaluatedAt{};
  std::vector<std::string> Notes{};
  std::vector<DocumentCheck> Checks{};
  std::string Data{};  // compact HTML-safe JSON text: "null" when the outcome has none
  std::vector<DocumentBlock> View{};

  // The document's JSON text: two-space indentation, HTML escaping off
  // outside data, one final line feed.
  base::Result<std::string> Marshal() const;
};

// The document of an outcome. `version` is the program version;
// `evaluatedAt` the evaluation time as the caller formatted it. Fails only
// when the outcome's data cannot be written as JSON.
base::Result<Document> NewDocument(const Tool& tool, std::string_view version,
                                   std::string_view evaluatedAt, const Outcome& out);

// Reads a tool document strictly, as the window takes vantrel's answer: one
// JSON value with no name given twice and no key outside the document; its
// data compacted; schema_version, program.version and tool not empty; checks
// and view lists; every check with an id and one of the four statuses; every
// block of a known kind carrying exactly the members of its kind; every field
// status, when given, one of the four. Which schema, version and tool it
// names is left to the caller. Errors are sentences without a full stop.
base::Result<Document> ReadDocument(std::string_view data);

}  // namespace vantrel::tool::spec
