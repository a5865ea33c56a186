// The variables that decide which configuration git reads and which
// certificate store it uses, read once at start.
#pragma once

#include <string>
#include <vector>

#include "internal/core/machine/machine.hpp"

namespace vantrel::adapter::probe::git {

// A variable as the process holds it: set with an empty value is not unset.
struct Variable {
  std::string Value{};
  bool Set = false;
};

// One setting handed to git through a GIT_CONFIG_KEY_n / GIT_CONFIG_VALUE_n
// pair.
struct Command {
  std::string Key{};
  std::string Value{};
};

struct Environment {
  std::string Platform{};  // "linux", or "windows" for the Windows rules
  Variable CAInfo{};       // GIT_SSL_CAINFO
  Variable CAPath{};       // GIT_SSL_CAPATH
  bool NoVerify = false;   // GIT_SSL_NO_VERIFY exists, whatever its value
  Variable Home{};
  Variable HomeDrive{};
  Variable HomePath{};
  Variable UserProfile{};
  Variable SystemRoot{};
  std::string XDGConfigHome{};  // empty when unset
  Variable GlobalConfig{};      // GIT_CONFIG_GLOBAL
  Variable SystemConfig{};      // GIT_CONFIG_SYSTEM
  Variable NoSystem{};          // GIT_CONFIG_NOSYSTEM
  std::vector<Command> Commands{};
  std::string CommandsBroken{};  // why the pairs cannot be read; empty when they can
  std::string Parameters{};      // GIT_CONFIG_PARAMETERS; empty when unset
};

// `lookup` must tell an unset variable (nullopt) from an empty one.
Environment EnvironmentFrom(const core::machine::Lookup& lookup, std::string platform);

}  // namespace vantrel::adapter::probe::git
