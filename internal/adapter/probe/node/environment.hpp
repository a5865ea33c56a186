// The variables the node probe reads, once, when it is built.
#pragma once

#include <string>

#include "internal/core/machine/machine.hpp"

namespace vantrel::adapter::probe::node {

struct Environment {
  std::string Options;       // NODE_OPTIONS
  std::string UseSystemCA;   // NODE_USE_SYSTEM_CA
  std::string ExtraCACerts;  // NODE_EXTRA_CA_CERTS
  bool CertFileSet = false;  // SSL_CERT_FILE is set, even to nothing
  bool CertDirSet = false;   // SSL_CERT_DIR is set, even to nothing
  std::string Platform;
};

// `lookup` must tell an unset variable (nullopt) from an empty one.
Environment EnvironmentFrom(const core::machine::Lookup& lookup, std::string platform);

}  // namespace vantrel::adapter::probe::node
