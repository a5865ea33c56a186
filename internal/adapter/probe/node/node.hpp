// What every node on PATH would make of the presented chain: the list each
// one reports about itself, under the CA options NODE_OPTIONS would give it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/node/environment.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::node {

// A maker of runners whose children do without the named variables.
using RunnerWithout = std::function<Runner(std::vector<std::string> names)>;

// The probe registered as "node": one row per node on PATH, none without
// one. The nodes are asked at once; the rows keep the PATH order. It never
// fails over a node: every obstacle becomes that row's sentence.
core::trust::Probe Probe(file::Source source, file::Resolve resolve, RunnerWithout without,
                         std::vector<std::string> pathDirs, Environment env, base::Clock now);

}  // namespace vantrel::adapter::probe::node
