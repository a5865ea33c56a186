// The git probe: for every git installation found, which certificate store
// it would use for an https remote and what that store makes of the
// presented chain. git is never started; its configuration is read as git
// reads it.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/git/environment.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::git {

// One row per installation, in the order found; never an error. `run` is
// used only to ask a package database on Linux, never to start git.
core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::List files, Runner run,
                         std::vector<std::string> pathDirs, Environment env, base::Clock now);

}  // namespace vantrel::adapter::probe::git
