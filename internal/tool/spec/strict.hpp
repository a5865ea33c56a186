// Strict reading shared by the readers of both "1.0" documents: one JSON
// value, no name given twice in an object, and no key outside the contract.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::spec {

// The document as one JSON value. Errors: "the document is not valid JSON at
// byte 7" (any fault of the JSON reader after "the document "), or "the
// document carries the name "x" twice (at "/inputs")" for the first name
// given twice in one object.
base::Result<jsontext::Value> Strictly(std::string_view data);

// The index in `names` of the contract key that `key` names: the exact name,
// else one equal to it but for letter case (as Unicode simple folding has
// it); nullopt when none does.
std::optional<std::size_t> MatchKey(std::string_view key, std::span<const std::string_view> names);

// Shape mismatches, as clauses for "does not have the shape of the contract":
// "inputs.list is an array, and the contract has an object there".
base::Error Mismatch(std::string_view place, const jsontext::Value& found, std::string_view want);
// "the top level has the key "x", which the contract does not have".
base::Error UnknownKey(std::string_view place, std::string_view key);

}  // namespace vantrel::tool::spec
