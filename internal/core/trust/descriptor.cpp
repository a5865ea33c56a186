/*
 * Holds the fixed knowledge of the trust matrix as two tables: the words that say how a statement
 * is known, and one entry per runtime family with what it trusts and the evidence for it. Both are
 * built inside functions and handed out as views of static storage, so callers may keep what they
 * get but cannot change it. Nothing here looks at the machine; the entries describe what the
 * probes are expected to find.
 */
#include "internal/core/trust/descriptor.hpp"

#include <array>

namespace vantrel::core::trust {

// The words Source::Measured, Source::Documentation and Source::Judgement are constructed with
// must be spelled as they are here, since the two lists are kept apart and nothing in this code
// ties one to the other.
std::span<const base::WordEntry> Source::Registry() {
  // A constexpr table is there before any constructor runs at startup, so the Source constants,
  // which are built at that time, cannot come before it. The size is written out, so a fourth word
  // needs the 3 raised as well.
  static constexpr std::array<base::WordEntry, 3> table{{
      {"measured", "run on a real machine, with the result written down"},
      {"documentation", "stated by the vendor, with a link"},
      {"judgement", "neither measured nor documented, and must not be quoted as fact"},
  }};
  return table;
}

// The vector is built on the first call and lives to the end of the program, so references into it
// stay valid. C++ makes that first call happen once even when several threads arrive together.
const std::vector<Descriptor>& All() {
  // The values are matched to Descriptor's fields by position: ID, runtime, asking family, trust
  // sentence and its source, evidence, then source and evidence for the commands. Most neighbours
  // are plain strings, so two swapped ones still compile. FixFor compares a row's runtime with
  // these same words, and a word renamed only here would no longer lead to a command there. Only
  // pip fills the third value, because the python probe answers for it.
  static const std::vector<Descriptor> all{
      {"system-store", "system-store", "",
       "the platform's own store - on Windows the logical Root store of this account and of the machine, asked through crypt32 with every network retrieval switched off",
       Source::Measured,
       "On Linux the store is the distribution's bundle (Debian's update-ca-certificates writes /etc/ssl/certs/ca-certificates.crt) and the hashed links c_rehash and update-ca-certificates keep in /etc/ssl/certs; measured with openssl verify -CAfile and -CApath against chains made for the purpose, and the bundle places of Debian, Alpine and the Red Hat family read from their ca-certificates packages.",
       Source::Documentation,
       "update-ca-certificates(8) and update-ca-trust(8) describe the bundle as generated from /usr/local/share/ca-certificates and /etc/pki/ca-trust/source/anchors."},
      {"git", "git", "",
       "http.sslBackend decides: schannel uses the Windows store - or, with http.schannelUseSSLCAInfo true, only the file GIT_SSL_CAINFO or http.sslCAInfo names - openssl that file - and on Linux a git naming no backend reads that file too, and may read /etc/ssl/certs beside it, and the distribution's own git naming nothing takes the answer of the platform store's row",
       Source::Measured,
       "git-config(1) on http.sslBackend, http.sslCAInfo, http.sslCAPath and http.schannelUseSSLCAInfo; GIT_SSL_CAINFO in git(1); measured with git ls-remote against a local server whose root was in one store only.",
       Source::Documentation, "git-config(1) on http.sslCAInfo."},
      {"java", "java", "",
       "lib/security/cacerts inside each installation, one store per install and never one per runtime",
       Source::Measured,
       "The JDK's keytool documentation on cacerts, and keytool -list run against each install's lib/security/cacerts.",
       Source::Documentation, "keytool -importcert as the JDK's keytool documentation gives it."},
      {"curl", "curl", "",
       "decided by the TLS backend: a Schannel build judges by this account's Windows store and takes the answer of system-store CurrentUser, OpenSSL builds read the file CURL_CA_BUNDLE or SSL_CERT_FILE names - and on Linux may read /etc/ssl/certs beside it, and the distribution's own build naming nothing takes the answer of the platform store's row",
       Source::Measured,
       "curl's SSL certificate verification page (https://curl.se/docs/sslcerts.html) and curl --version; measured with curl against a local server under each variable.",
       Source::Documentation, "https://curl.se/docs/sslcerts.html on --cacert and CURL_CA_BUNDLE."},
      {"node", "node", "",
       "the list compiled into each node binary - Mozilla's, as of that release - widened by the file NODE_EXTRA_CA_CERTS names and, when NODE_USE_SYSTEM_CA=1 or --use-system-ca asks for it, by the platform's store as Node itself reads it; read by asking that binary, and only a self-signed certificate on the list ends a chain",
       Source::Measured,
       "Node.js's documentation of NODE_EXTRA_CA_CERTS, NODE_USE_SYSTEM_CA and tls.rootCertificates; measured by asking node for tls.rootCertificates.",
       Source::Documentation, "https://nodejs.org/api/cli.html#node_extra_ca_certsfile"},
      {"python", "python", "",
       "what each interpreter's ssl module trusts by default, as the interpreter lists it - the file OpenSSL reads by default or the one SSL_CERT_FILE names, and on Windows the CA and ROOT stores beside it - plus the certificates in OpenSSL's hashed directory, which the list leaves out; read by asking that interpreter, and since 3.13 every certificate on the list ends a chain, before it only a self-signed one",
       Source::Measured,
       "Python's ssl documentation on create_default_context, get_default_verify_paths and VERIFY_X509_PARTIAL_CHAIN; measured by asking each interpreter.",
       Source::Documentation, "https://docs.python.org/3/library/ssl.html#ssl.SSLContext.load_verify_locations"},
      {"pip", "pip", "python",
       "what each interpreter's pip trusts, as pip's own code reports its version and settings - from 24.2 on, unless --use-deprecated=legacy-certs, this machine's store through truststore beside the certifi pip carries and the one file named for verification; before 24.2 and under legacy-certs that one file or else certifi alone - read by asking that interpreter, and only a self-signed certificate ends a chain",
       Source::Measured,
       "pip's documentation on HTTPS certificates (https://pip.pypa.io/en/stable/topics/https-certificates/) and its release notes for 24.2.",
       Source::Measured, "pip config set global.cert measured against a local index."},
  };
  return all;
}

}  // namespace vantrel::core::trust
