// The one way a failure of the command line reaches the user.
#pragma once

#include <string>
#include <string_view>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

// Writes "vantrel: <message>" to standard error, shown as StandardErrorText says, and
// gives the fault's exit code.
core::exitcode::Code Complain(const Fault& fault, const Environment& env);

// Credentials masked, names left as they are.
std::string MaskCredentials(std::string_view text);

// A message as standard error shows it: credentials masked, then every
// control or escape character written as an escape, so nothing from outside
// (an argument, a path, a saved report's words) reaches a terminal raw. The
// message's own line breaks stay.
std::string StandardErrorText(std::string_view message);

// "vantrel: <StandardErrorText of message>" and a line end on standard error; a failure to
// write has nowhere left to go.
void SayOnStandardError(const Environment& env, std::string_view message);

}  // namespace vantrel::app::cli
