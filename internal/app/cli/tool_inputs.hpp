// Gathering a tool's inputs from the one source the user chose: a request
// document, named files, all of standard input, one line of it per input,
// or text pasted at a terminal. Every input is read under its limit and
// every text input checked to be UTF-8 without NUL bytes.
#pragma once

#include <expected>
#include <map>
#include <string>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/tool_options.hpp"
#include "internal/base/context.hpp"

namespace vantrel::app::cli {

// Input name to its bytes.
using ToolInputs = std::map<std::string, std::string>;

// Every input of the tool, or the first fault; a run interrupted while
// reading ends with 130 whatever was read.
std::expected<ToolInputs, Fault> ReadToolInputs(const base::Context& ctx,
                                                const ToolOptions& options, const Environment& env);

}  // namespace vantrel::app::cli
