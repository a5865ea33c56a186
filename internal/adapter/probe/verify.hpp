// Whether a store would accept the presented chain, judged by OpenSSL with the
// store's certificates as the only anchors, and the answer written into the
// store's row of the trust matrix.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe {

using Der = std::vector<std::uint8_t>;

// Every readable CERTIFICATE block of the PEM text is an anchor. Writes the
// verdict, the refusal class and the anchor count, or NotAssessed.
void Verify(core::report::TrustStore& row, std::string_view anchorsPEM,
            const core::trust::Chain& chain, base::Instant now);

// Only the self-signed certificates of the text end a chain; the others
// may still serve as intermediates, as for a runtime whose OpenSSL builds
// no partial chains.
void VerifySelfSignedAnchors(core::report::TrustStore& row, std::string_view anchorsPEM,
                             const core::trust::Chain& chain, base::Instant now);

// Verify over the anchors' DER, for a caller that gathered them itself.
void VerifyBlocks(core::report::TrustStore& row, const std::vector<Der>& anchors,
                  const core::trust::Chain& chain, base::Instant now);

// Keys the library refuses in every chain whatever else the chain holds (the
// lower-case SHA-256 of each SubjectPublicKeyInfo), with the clause naming
// from which release and advisory it does. OpenSSL refuses none.
struct RefusedKeys {
  std::set<std::string> digests;
  std::string since;  // "(from ..., advisory ...)"
};
const RefusedKeys& VerifierRefuses();

// The body of the three above, with the table of refused keys given.
void VerifyWith(core::report::TrustStore& row, const std::vector<Der>& anchors,
                const core::trust::Chain& chain, base::Instant now, bool selfSignedOnly,
                const RefusedKeys& refused);

// A store certificate OpenSSL could not parse, and whose it is: its folded
// subject read by hand, when that could be read.
struct UnreadSubject {
  std::string name;
  bool known = false;
  std::string why;
};

// What judging found beside the verdict, for a caller that looks further.
struct Judged {
  std::vector<std::vector<Der>> built;  // every chain, leaf to anchor; only when trusted
  std::vector<Der> stored;              // the store certificates that parsed
  std::vector<UnreadSubject> unread;
};

// Verify, or VerifySelfSignedAnchors when selfSignedOnly, keeping what was
// found.
Judged VerifyKeeping(core::report::TrustStore& row, std::string_view anchorsPEM,
                     const core::trust::Chain& chain, base::Instant now, bool selfSignedOnly);

// A refusal beside store certificates OpenSSL could not read stays only
// when none of them could stand on the path; otherwise the row is left
// undetermined.
void WeighUnread(core::report::TrustStore& row, const Judged& judged, const core::trust::Chain& chain);

// No verdict, and the sentence why: every verdict field cleared.
void Undetermined(core::report::TrustStore& row, std::string sentence);

// The raw subject equals the raw issuer and the certificate's own key
// verifies its signature (SHA-1 signatures allowed).
bool SelfSigned(const Der& certificate);

}  // namespace vantrel::adapter::probe
