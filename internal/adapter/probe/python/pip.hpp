// The pip row: which list pip verifies against - its certifi bundle, a file
// named in its place, or this machine's store through truststore - and
// what that list makes of the presented chain.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "internal/adapter/probe/python/machine.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::python {

// The row of the pip inside an interpreter whose answer carries pip facts.
core::report::TrustStore PipStore(const Machine& m, const Interpreter& in, const core::trust::Chain& chain,
                                  base::Instant now);

// The leading digits of the first two dotted parts: "25.0b1" is {25, 0};
// none when there are fewer than two parts or one starts with no digit.
struct Release {
  int major = 0, minor = 0;
};
std::optional<Release> ReleaseOf(std::string_view version);

// "truststore" or "certifi", or the sentence why neither could be told.
struct Variant {
  std::string variant, sentence;
};
Variant VariantOf(const PipAnswer& pip);

// The file that takes the bundle's place, and what named it; both empty
// when nothing does.
struct Named {
  std::string path, by;
};
Named VerifyOf(const PipAnswer& pip);

// Why a pip on truststore cannot be judged against an IP address target,
// or empty.
std::string AddressRefused(bool addressed, std::string_view variant, const std::optional<std::string>& urllib3);

// A whole file read through the machine's source; a relative path is never
// opened.
base::Result<std::string> FileOf(const Machine& m, const std::string& path);

// The blocks of the text that OpenSSL would take as authorities (or cannot
// read as certificates), re-encoded in order.
std::string AuthoritiesOnly(std::string_view pem);

// Whether some block is self-signed or cannot be read as a certificate.
bool EndsAChain(std::string_view pem);

}  // namespace vantrel::adapter::probe::python
