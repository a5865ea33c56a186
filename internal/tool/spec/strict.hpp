// Strict reading shared by the readers of both "1.0" documents: one JSON
// value, no name given twice in an object, and no key outside the contract.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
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

// Decoding into records. A place names a value in messages: "" for the top
// level, then member names joined by full stops and indices in brackets
// ("inputs.list", "view[2].fields[0]"). Errors are clauses for "does not
// have the shape of the contract".
std::string Place(std::string_view parent, std::string_view key);
std::string Place(std::string_view parent, std::size_t index);

// "the document does not have the shape of the contract: " and the clause.
base::Error Unshaped(base::Error clause);
// "inputs.list is an array, and the contract has an object there".
base::Error Mismatch(std::string_view place, const jsontext::Value& found, std::string_view want);
// "the top level has the key "x", which the contract does not have".
base::Error UnknownKey(std::string_view place, std::string_view key);

// Decodes an object member by member: every key must name one of `names`
// (MatchKey), and `field` gets the index of that name, the value and its
// place. Null leaves the record as it was, as the standard decoder does.
using FieldDecoder =
    std::function<base::Error(std::size_t key, const jsontext::Value& v, const std::string& place)>;
base::Error DecodeRecord(const jsontext::Value& v, std::string_view place,
                         std::span<const std::string_view> names, const FieldDecoder& field);
// A string; null leaves `out` as it was.
base::Error DecodeString(const jsontext::Value& v, std::string_view place,
                         std::optional<std::string>& out);
// An array, each element handed to `item` with its place; null leaves the
// list absent.
base::Error DecodeArray(
    const jsontext::Value& v, std::string_view place,
    const std::function<base::Error(const jsontext::Value&, const std::string&)>& item);

}  // namespace vantrel::tool::spec
