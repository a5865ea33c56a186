/*
 * Reads node's certificate variables through a lookup, treating unset and empty alike for the
 * three texts but not for the two SSL_CERT flags.
 */
#include "internal/adapter/probe/node/environment.hpp"

namespace vantrel::adapter::probe::node {

Environment EnvironmentFrom(const core::machine::Lookup& lookup, std::string platform) {
  Environment env;
  env.Platform = std::move(platform);
  // Without a lookup, the platform is still kept.
  if (!lookup) return env;
  env.Options = lookup("NODE_OPTIONS").value_or("");
  env.UseSystemCA = lookup("NODE_USE_SYSTEM_CA").value_or("");
  env.ExtraCACerts = lookup("NODE_EXTRA_CA_CERTS").value_or("");
  env.CertFileSet = lookup("SSL_CERT_FILE").has_value();
  env.CertDirSet = lookup("SSL_CERT_DIR").has_value();
  return env;
}

}  // namespace vantrel::adapter::probe::node
