// git's configuration for one installation, as git itself would see it:
// the system file, the global files, the GIT_CONFIG_COUNT pairs and every
// file they include, keeping only the six http settings that decide which
// certificate store git uses. git is never started.
#pragma once

#include <map>
#include <string>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/git/environment.hpp"

namespace vantrel::adapter::probe::git {

// Each setting with the level that set it: "system", "global" or "command";
// an empty level means unset, whatever the value holds. An included file's
// settings take the level of the file that includes it.
struct Settings {
  std::string Backend, BackendLevel;
  std::string CAInfo, CAInfoLevel;  // a path, already expanded
  std::string CAPath, CAPathLevel;  // a path, already expanded
  std::string Verify, VerifyLevel;  // as written
  std::string UseCAInfo, UseCAInfoLevel;
  std::string CheckRevoke, CheckRevokeLevel;
  // The sentence that stopped the reading where git would stop, or where
  // this reading cannot follow git; empty when all was read.
  std::string Unreadable;
  // What is set only under a condition that is not evaluated here (an
  // includeIf, a URL-specific http section), by lower-case variable name;
  // under "" the first failure met inside a conditional include.
  std::map<std::string, std::string> Conditional;
};

// The installation whose own system file is `systemConfig` (empty when it
// has none). Every file is opened through `source`.
Settings ReadSettings(const file::Source& source, const std::string& systemConfig, const Environment& env);

}  // namespace vantrel::adapter::probe::git
