// What every curl on PATH would make of the presented chain, established
// without connecting anywhere: its TLS backend, any configuration file it
// would read, and the CA file the variables name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/curl/environment.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::curl {

// A maker of runners whose children do without the named variables.
using RunnerWithout = std::function<Runner(std::vector<std::string> names)>;

// The probe registered as "curl": one row per curl found, none without one.
// It never fails: every obstacle becomes that row's NotAssessed sentence.
core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::List files,
                         RunnerWithout without, std::vector<std::string> pathDirs, Environment env,
                         base::Clock now);

}  // namespace vantrel::adapter::probe::curl
