// The lenient reading the window applies to a report: a walk over the JSON
// value that applies members in order, so a later member wins and an object
// given twice merges into the same record. Places name values in errors:
// member names joined by full stops, indices in brackets
// ("layers[5].findings[0].trust_store").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::gui::model::lenient {

using tool::jsontext::Value;

// The JSON value of `text`, each byte that is not UTF-8 read as U+FFFD first.
base::Result<Value> Parse(std::string_view text);

// Whether a null on a member clears what an earlier one set, or changes
// nothing.
enum class Null { Clears, Keeps };

// Applies each member of the object `v` whose name matches one of `names`
// (exactly, else ignoring case) to `field`, in order; other members are
// skipped unread. Null does nothing; any other kind but an object is an
// error.
using Field = std::function<base::Error(std::size_t name, const Value& v, const std::string& place)>;
base::Error Members(const Value& v, std::string_view place, std::span<const std::string_view> names,
                    const Field& field);

// The array `v`, each item handed to `item` in order; null does nothing.
base::Error Items(const Value& v, std::string_view place,
                  const std::function<base::Error(const Value&, const std::string&)>& item);

base::Error String(const Value& v, std::string_view place, std::string& out, Null null);
base::Error Whole(const Value& v, std::string_view place, std::int64_t& out);
base::Error Boolean(const Value& v, std::string_view place, bool& out);
// A boolean that null clears.
base::Error Boolean(const Value& v, std::string_view place, std::optional<bool>& out);

}  // namespace vantrel::gui::model::lenient
