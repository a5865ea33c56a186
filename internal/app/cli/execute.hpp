// One command, from the arguments to the exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/base/context.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

// A tool run, a switch fault, the help, version or licence text, a saved
// report written again, or a diagnosis.
core::exitcode::Code Execute(const base::Context& ctx, const std::vector<std::string>& args,
                             Environment env);

// Writes the help, version or licence text when one was asked for; a
// failure to write it is not reported. True when one was answered.
bool AnswerMetaSwitch(const Options& options, const Environment& env);

}  // namespace vantrel::app::cli
