// The rights the process runs with, for the report's run record.
#pragma once

#include "internal/core/report/vocabulary.hpp"

namespace vantrel::adapter::privilege {

// Elevated when the effective user is root, otherwise user. Linux always
// answers, so this never gives unknown.
core::report::PrivilegeLevel Level();

}  // namespace vantrel::adapter::privilege
