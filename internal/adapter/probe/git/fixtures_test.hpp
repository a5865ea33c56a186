// What the git package's tests share: variables given as a table, settings
// read from a system file, and a row's outcome in one line.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/git/environment.hpp"
#include "internal/adapter/probe/git/settings.hpp"
#include "internal/adapter/probe/row_outcome_test.hpp"
#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::probe::git::testing {

using Vars = std::map<std::string, std::string>;

inline core::machine::Lookup LookupOf(Vars vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

inline Environment EnvOf(Vars vars, std::string platform = "linux") {
  return EnvironmentFrom(LookupOf(std::move(vars)), std::move(platform));
}

// The settings of a system file holding `config`, read as the probe reads
// them.
inline Settings SystemSettings(const probe::testing::FakeFiles& files, const Environment& env) {
  return ReadSettings(files.Source(), "/etc/gitconfig", env);
}

using probe::testing::Outcome;

}  // namespace vantrel::adapter::probe::git::testing
