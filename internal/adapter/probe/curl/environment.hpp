// The variables the curl probe reads, once, when it is built.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::curl {

// CURL_HOME, XDG_CONFIG_HOME, HOME, USERPROFILE, APPDATA.
const std::vector<std::string>& HomeVariables();

struct Environment {
  std::string Platform;
  std::string CABundle;                      // CURL_CA_BUNDLE
  std::string CertFile;                      // SSL_CERT_FILE
  std::string CertDir;                       // SSL_CERT_DIR
  std::map<std::string, std::string> Homes;  // each home variable, empty when unset
  std::string Account;  // the account's home folder, where the platform has one
};

// `lookup` gives the empty text for an unset variable.
Environment EnvironmentFrom(const std::function<std::string(std::string_view)>& lookup,
                            std::string platform, std::string account);

}  // namespace vantrel::adapter::probe::curl
