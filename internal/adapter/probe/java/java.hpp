// What every Java installation on this machine would make of the presented
// chain: each install's own lib/security/cacerts, listed by its own keytool.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/probe/java/options.hpp"
#include "internal/adapter/probe/ports.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::java {

struct Install {
  std::string Root;     // the installation folder, as found
  std::string Store;    // Root/lib/security/cacerts
  std::string Keytool;  // Root/bin/keytool
  std::string Variant;  // "jdk" when bin holds javac, else "jre"
  std::string Architecture;
};

// The candidate folders in order, then the folder two levels above the real
// path of each java in `javas`; each a folder whose store opens and whose
// bin holds keytool, and each install once by identity.
std::vector<Install> Installations(const Ports& ports, const std::vector<std::string>& candidates,
                                   const std::vector<std::string>& javas);

// Who picks this install: "JAVA_HOME" when it names the install's folder
// (either lies in the other), then "PATH" when a PATH folder lies in it or
// `firstJava`, the real path of the first java on PATH, does.
std::vector<std::string> SelectedBy(const file::Resolve& resolve, const Install& install,
                                    const std::string& javaHome,
                                    const std::vector<std::string>& pathDirs,
                                    const std::string& firstJava);

// The probe registered as "java": one row per install, none without one.
// Each install judges the store the option variables name, else its own
// cacerts; keytool lists each store file once (the stores at once, at most
// eight at a time), and the rows keep the installs' order. It never fails
// over an install.
core::trust::Probe Probe(file::Source source, file::Resolve resolve, Runner run,
                         std::vector<std::string> candidates, std::string javaHome,
                         std::vector<std::string> pathDirs, Options options, base::Clock now);

}  // namespace vantrel::adapter::probe::java
