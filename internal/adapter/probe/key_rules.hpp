// The key and algorithm rules a runtime's TLS library applies to a chain
// that builds to one of its anchors. The path is judged once with no such
// rules; each row then applies its own runtime's, as measured against the
// real runtimes on servers with a 1024-bit RSA leaf, a SHA-1-signed
// intermediate and a P-192 intermediate.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/probe/verifier.hpp"

namespace vantrel::adapter::probe {

enum class KeyRules {
  None,           // the path alone
  OpenSSLLevel1,  // node's bundled OpenSSL
  OpenSSLLevel2,  // Debian's OpenSSL programs: curl, python, pip, the system store
  JDK,            // the JDK's default jdk.certpath.disabledAlgorithms
  GnuTLS,         // Debian's git, through libcurl-gnutls
};

// The rules of a row's runtime word; None for a word without rules.
KeyRules RulesOf(std::string_view runtime);

// Why the runtime's library refuses the chain that builds from `leaf` to
// one of `roots`: the library's own reason and which key or signature it
// refuses. None when the rules let it pass.
std::optional<std::string> RefusedByRules(KeyRules rules, const std::vector<X509Ptr>& roots, X509* leaf,
                                          STACK_OF(X509) * intermediates, base::Instant now);

}  // namespace vantrel::adapter::probe
