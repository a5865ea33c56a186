/*
 * Collects the values the curl probe works from into one plain struct, taking each variable
 * through the caller's lookup instead of reading the process environment here.
 */
#include "internal/adapter/probe/curl/environment.hpp"

namespace vantrel::adapter::probe::curl {

const std::vector<std::string>& HomeVariables() {
  static const std::vector<std::string> names{"CURL_HOME", "XDG_CONFIG_HOME", "HOME", "USERPROFILE",
                                              "APPDATA"};
  return names;
}

Environment EnvironmentFrom(const std::function<std::string(std::string_view)>& lookup,
                            std::string platform, std::string account) {
  Environment env;
  env.Platform = std::move(platform);
  env.Account = std::move(account);
  // Without a lookup the variables stay empty and Homes has no keys, but platform and account are
  // kept.
  if (!lookup) return env;
  env.CABundle = lookup("CURL_CA_BUNDLE");
  env.CertFile = lookup("SSL_CERT_FILE");
  env.CertDir = lookup("SSL_CERT_DIR");
  for (const std::string& name : HomeVariables()) env.Homes[name] = lookup(name);
  return env;
}

}  // namespace vantrel::adapter::probe::curl
