// The JSON form of a report (schema 2.5): the one form that leaves the
// program as data, to be saved and read back or read by the windowed
// program. Its keys, their order and their nulls are exact.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"
#include "internal/tool/jsontext/sink.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::adapter::render {

// The document told value by value, in order: a check compares it with a
// saved one as it goes, so nothing is built or read back. Texts that are not
// valid UTF-8 are repaired (\xNN per broken byte); nothing else is changed.
void Emit(tool::jsontext::Sink& s, const core::report::Report& report);

// The document as a value, before it is written: what a check shape-checks.
tool::jsontext::Value Document(const core::report::Report& report);

// A document made by Document, written: two-space indentation, HTML-safe
// escapes, one final line feed. Only the serialiser can fail. `expected` is
// the size the text is likely to have, when known.
base::Result<std::string> Write(const tool::jsontext::Value& document, std::size_t expected = 0);

// Whether Encode(report) gives exactly `text`, found without making it: a
// saved document that passes is written out as it came.
bool WritesAs(const core::report::Report& report, std::string_view text);

// Write(Document(report)).
base::Result<std::string> Encode(const core::report::Report& report);

}  // namespace vantrel::adapter::render
