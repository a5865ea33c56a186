// Which function answers each tool of the catalogue.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "internal/app/cli/tool_inputs.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::app::cli {

// A tool given its inputs and the evaluation time; input it cannot use is
// a spec::Refusal.
using ToolAction =
    std::function<base::Result<tool::spec::Outcome>(const ToolInputs&, const base::Instant&)>;

using ToolRuns = std::map<std::string, ToolAction, std::less<>>;

// Tool ID to its action, one row per tool of the catalogue.
const ToolRuns& Runs();

}  // namespace vantrel::app::cli
