/*
 * Holds the JavaScript with which node reports its own trust settings, and builds the command line
 * that runs it. The script reads build facts from process.config and gives the lists as indexes
 * into pem; where tls.getCACertificates is absent, lists stays null but the build facts still
 * arrive.
 */
#include "internal/adapter/probe/node/script.hpp"

namespace vantrel::adapter::probe::node {

// The lists share one PEM table so that a certificate on several of them is
// sent once.
const std::string_view kScript = R"JS(var tls = require("tls");
var config = process.config || {};
var defines = (config.target_defaults && config.target_defaults.defines) || [];
var variables = config.variables || {};
var pem = [];
var at = {};
function indexes(kind) {
  return tls.getCACertificates(kind).map(function (text) {
    if (!Object.prototype.hasOwnProperty.call(at, text)) {
      at[text] = pem.length;
      pem.push(text);
    }
    return at[text];
  });
}
var lists = null;
if (typeof tls.getCACertificates === "function") {
  lists = {};
  lists["default"] = indexes("default");
  lists.system = indexes("system");
  lists.extra = indexes("extra");
}
process.stdout.write(JSON.stringify({
  node: process.version,
  cert_store: defines.indexOf("NODE_OPENSSL_CERT_STORE") >= 0,
  shared_openssl: variables.node_shared_openssl === true || variables.node_shared_openssl === "true",
  system_ca_path: variables.openssl_system_ca_path ? String(variables.openssl_system_ca_path) : "",
  lists: lists,
  pem: pem
}));
)JS";

// Words from NODE_OPTIONS travel here as arguments; the script must directly follow -e, which
// takes the next word as its code.
std::vector<std::string> Arguments(const std::vector<std::string>& said) {
  std::vector<std::string> args = said;
  args.emplace_back("-e");
  args.emplace_back(kScript);
  return args;
}

}  // namespace vantrel::adapter::probe::node
