// OpenSSL 3's strict checking (VERIFY_X509_STRICT), modelled: a runtime
// that asks for it refuses chains breaking rules the verifier alone lets
// pass, such as basic constraints not marked critical.
#pragma once

#include <cstdint>
#include "internal/adapter/probe/verify.hpp"

namespace vantrel::adapter::probe {

// A runtime's OpenSSL verification flags.
struct OpenSSLFlags {
  static constexpr std::uint64_t kX509Strict = 0x20;
  static constexpr std::uint64_t kTrustedFirst = 0x8000;
  static constexpr std::uint64_t kPartialChain = 0x80000;

  std::uint64_t bits = 0;

  bool Strict() const { return (bits & kX509Strict) != 0; }
  bool PartialChain() const { return (bits & kPartialChain) != 0; }
  bool TrustedFirst() const { return (bits & kTrustedFirst) != 0; }
};

// Verify, then the strict rules over the chains OpenSSL would build: a
// breach refuses the chain as nonconforming_certificate with a sentence
// naming the certificate and the rule; where the model cannot tell what
// OpenSSL does, the row is left undetermined.
void VerifyStrictly(core::report::TrustStore& row, std::string_view anchorsPEM, const core::trust::Chain& chain,
                    base::Instant now, OpenSSLFlags flags);

}  // namespace vantrel::adapter::probe
