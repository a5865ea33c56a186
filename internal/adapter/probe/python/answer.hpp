// The JSON object the script writes, read the way its fields are named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::adapter::probe::python {

using Der = std::vector<std::uint8_t>;

// pip's facts, as pip's own code reports them.
struct PipAnswer {
  std::string Failed;                          // "step: ExceptionType" when a step failed
  std::string Version;
  std::string Certifi;                         // the bundle of pip's own certifi
  std::optional<std::string> Cert;             // pip's cert setting
  std::optional<std::string> PipCert;          // PIP_CERT
  std::vector<std::string> Deprecated;         // use-deprecated values, sorted
  std::vector<std::string> Features;           // use-feature values, sorted
  bool Proxy = false;                          // pip has a proxy setting
  bool NoProxyEnv = false;                     // pip ignores the proxy variables
  std::optional<std::string> RequestsCABundle;
  std::optional<std::string> CurlCABundle;
  std::optional<std::int64_t> LegacyFlags;     // verification flags of pip's urllib3 context
  std::optional<std::string> Urllib3;          // that urllib3's version
  bool Truststore = false;                     // pip carries truststore
  // What truststore's context loads, in order: a path, or none for
  // OpenSSL's default paths. Absent on Windows and macOS.
  std::optional<std::vector<std::optional<std::string>>> TruststoreLoads;
};

// Null and absent are one (none), and both apart from an empty or zero
// value.
struct Answer {
  std::string Version;                // major.minor.micro
  std::string Executable;             // as the interpreter reports it
  std::vector<std::int64_t> OpenSSL;  // the linked OpenSSL's version parts
  std::optional<std::int64_t> Flags;  // the default client context's verification flags
  std::optional<std::string> CAFile;  // OpenSSL's default CA file, when there is one
  std::optional<std::string> DirEnv;  // the CA directory variable, when set
  std::string DirDefault;             // OpenSSL's built-in CA directory
  std::vector<Der> DER;               // the default context's CA certificates
  std::optional<PipAnswer> Pip;       // none when pip cannot be imported
};

// Members are matched ignoring case, an exact name first; unknown ones are
// passed over. The error is a clause saying what does not fit.
base::Result<Answer> Decode(std::string_view text);

}  // namespace vantrel::adapter::probe::python
