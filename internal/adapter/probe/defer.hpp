// On Linux, a runtime that reads its build-time default bundle may be the
// distribution's own build reading the very bundle the platform's store row
// judges; then its row defers to that row.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "internal/adapter/probe/ports.hpp"
#include "internal/base/context.hpp"
#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::probe {

// What a distribution's packages of a library are built to read, and which
// package database knows their files ("dpkg", "apk" or "rpm").
struct Build {
  std::vector<std::string> Bundles;
  std::string Database;
};
using Builds = std::map<std::string, Build>;

// Builds against libcurl (curl, git) and against OpenSSL (Node.js).
const Builds& LibcurlBuilds();
const Builds& OpenSSLBuilds();

// Either defers the row to {"system-store", <distribution>}, or sets its
// NotAssessed to `sentence`, " - " and the reason it does not. `executable`
// is empty when the install has none; `package` is the distribution's
// package name for the runtime.
void DeferToThePlatform(const base::Context& ctx, core::report::TrustStore& row, const Ports& ports,
                        const Builds& builds, const std::string& executable,
                        const std::string& package, const std::string& sentence);

// Whether a package database lists the file as one of the package's.
struct Ownership {
  bool Owned = false;
  std::string Why;  // when not owned: the database's sentence
};
base::Result<Ownership> OwnedBy(const base::Context& ctx, const Ports& ports,
                                const std::string& database, const std::string& package,
                                const std::string& path);

}  // namespace vantrel::adapter::probe
