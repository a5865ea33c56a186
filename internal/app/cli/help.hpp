// The text --help prints.
#pragma once

#include <string>

#include "internal/app/cli/fault.hpp"

#include "internal/core/switches/switches.hpp"

namespace vantrel::app::cli {

std::string HelpText();

// Two dashes and the name, each alias after ", -", then the argument word.
std::string SwitchSpelling(const core::switches::Switch& row);

}  // namespace vantrel::app::cli
