// The entry's guard around a command.
#pragma once

#include <string>
#include <vector>

#include "internal/app/cli/environment.hpp"
#include "internal/base/context.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

// Runs the command over a copy of the record. An internal failure of the
// program on this thread becomes exit code 1 and one masked line on
// standard error, with no report.
core::exitcode::Code Guarded(const base::Context& ctx, const std::vector<std::string>& args,
                             const Environment& env);

}  // namespace vantrel::app::cli
