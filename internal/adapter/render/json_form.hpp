// The JSON form of a report (schema 2.5): the one form that leaves the
// program as data, to be saved and read back or read by the windowed
// program. Its keys, their order and their nulls are exact.
#pragma once

#include <string>

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::adapter::render {

// The document: two-space indentation, HTML-safe escapes, one final line
// feed. Texts that are not valid UTF-8 are repaired (\xNN per broken byte);
// nothing else is changed. Only the serialiser can fail.
base::Result<std::string> Encode(const core::report::Report& report);

}  // namespace vantrel::adapter::render
