// The list of tools and the help of one tool.
#pragma once

#include <string>

#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::app::cli {

// Every tool by category, with its title and summary.
std::string ToolListText();

// What one tool takes, how to give it and its switches.
std::string ToolHelpText(const tool::spec::Tool& tool);

}  // namespace vantrel::app::cli
