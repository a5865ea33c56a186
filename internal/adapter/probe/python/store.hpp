// The python row: what an interpreter's default TLS context makes of the
// presented chain, judged by the rules its OpenSSL flags choose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/python/machine.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::python {

core::report::TrustStore StoreFor(const Machine& m, const Interpreter& in, const core::trust::Chain& chain,
                                  base::Instant now);

// PEM text of the answer's certificates, then of the CERTIFICATE blocks of
// each further text, each DER once.
std::string Bundle(const Answer& a, const std::vector<std::string_view>& more);

// By OpenSSL 3's strict rules when the flags ask for them; otherwise any
// anchor ends a chain with partial chains, else only a self-signed one.
void Judge(core::report::TrustStore& row, const Answer& a, std::string_view anchors,
           const core::trust::Chain& chain, base::Instant now);

// Withdraws a judgement the row cannot stand by: a relative CA directory
// or one not read in full beside a refusal, or strict rules of an OpenSSL
// other than 3 beside trust.
void Undecided(core::report::TrustStore& row, const Answer& a, const std::string& relative,
               const std::string& stopped, const base::Error& err);

// "an OpenSSL reporting version 1.1.1.20.15", or that it reported none.
std::string OpenSSLName(const std::vector<std::int64_t>& parts);

// The path as the platform store's row names the same file: on Linux the
// first existing distribution bundle when it is this file by identity.
std::string Spelled(const Machine& m, const std::string& path);

// The CA directories the answer names, in order, and the first relative
// one (which is not read).
struct Directories {
  CADirectories dirs;
  std::string relative;
};
Directories DirectoriesOf(const Answer& a, std::string_view platform);

}  // namespace vantrel::adapter::probe::python
