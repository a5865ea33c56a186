// The checks every report keeps, so that no report that contradicts itself is
// shown or accepted.
#pragma once

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::core::report {

// No error for a report that keeps every rule; otherwise one error joining
// every problem found, in a fixed order, each its own error with one
// lower-case sentence (Joined() gives them one by one).
base::Error Validate(const Report& report);

}  // namespace vantrel::core::report
