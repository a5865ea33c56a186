// The tool command: the list of tools, one tool's help, or one tool run
// from its switches and inputs to its page or document on standard output.
#pragma once

#include <string>
#include <vector>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/tool_runs.hpp"
#include "internal/base/context.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

// Every argument after the word tool. `ctx` ends a read of typed input;
// `runs` answers each tool.
core::exitcode::Code RunTool(const base::Context& ctx, const std::vector<std::string>& args,
                             const Environment& env, const ToolRuns& runs = Runs());

// The refusal of a word after tool that names no tool; it is repeated only
// when it looks like a tool's name, since it may have been meant as input.
Fault NotATool(const std::string& word);

}  // namespace vantrel::app::cli
