// The one way a failure of the command line reaches the user.
#pragma once

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

// Writes "vantrel: <message>" to standard error, credentials masked, and
// gives the fault's exit code.
core::exitcode::Code Complain(const Fault& fault, const Environment& env);

// Credentials masked, names left as they are.
std::string MaskCredentials(std::string_view text);

}  // namespace vantrel::app::cli
