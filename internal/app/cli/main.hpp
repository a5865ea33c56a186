// The entry of the command-line program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/app/cli/environment.hpp"
#include "internal/base/standard_descriptors.hpp"

namespace vantrel::app::cli {

// The whole process: standard descriptors made safe, then either the PAC
// child or a normal run. Gives the exit code.
int Main(int argc, char** argv);

// A normal run: interrupts armed before any thread starts, the record
// filled by `fill`, the command run under the guard.
int MainCode(const std::vector<std::string>& args,
             const std::function<Environment()>& fill = LiveEnvironment);

using base::OpenStandardDescriptors;

}  // namespace vantrel::app::cli
