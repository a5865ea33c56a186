#include <algorithm>

#include "internal/base/utf8.hpp"
#include "internal/core/machine/machine.hpp"

namespace vantrel::core::machine {

namespace {

// The upper- and lower-case spelling of a proxy variable are separate rows:
// programs disagree about which one they read.
const std::vector<std::string> kVariables = {
    "HTTP_PROXY",         "http_proxy",          "HTTPS_PROXY",
    "https_proxy",        "ALL_PROXY",           "all_proxy",
    "NO_PROXY",           "no_proxy",            "SSL_CERT_FILE",
    "SSL_CERT_DIR",       "CURL_CA_BUNDLE",      "CURL_SSL_BACKEND",
    "REQUESTS_CA_BUNDLE", "NODE_EXTRA_CA_CERTS", "NODE_TLS_REJECT_UNAUTHORIZED",
    "NODE_USE_ENV_PROXY", "NODE_USE_SYSTEM_CA",  "NODE_OPTIONS",
    "JAVA_TOOL_OPTIONS",  "GIT_SSL_CAINFO",      "GIT_SSL_CAPATH",
    "PIP_CERT",           "AWS_CA_BUNDLE",       "KUBERNETES_SERVICE_HOST",
    "container",
};

// HTTP_PROXY and the like: one underscore and the _PROXY ending, so
// NODE_USE_ENV_PROXY is not one.
bool carriesProxyAddress(std::string_view name) {
  return base::AsciiLower(name).ends_with("_proxy") && std::ranges::count(name, '_') == 1;
}

}  // namespace

const std::vector<std::string>& Variables() { return kVariables; }

const std::vector<std::string>& ProxyVariables() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const std::string& name : kVariables) {
      if (carriesProxyAddress(name)) out.push_back(name);
    }
    return out;
  }();
  return names;
}

}  // namespace vantrel::core::machine
