// What OpenSSL's strict checking looks at in one certificate, read partly
// from OpenSSL's own parse and partly from the raw extensions, and the
// rules it holds a certificate to at a place in a chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "internal/adapter/probe/verifier.hpp"
#include "internal/base/error.hpp"
#include "internal/tool/certfacts/der.hpp"

namespace vantrel::adapter::probe {

namespace der = tool::certfacts::der;

inline constexpr std::uint16_t kUsageCertSign = 0x04;
inline constexpr std::uint16_t kUsageCRLSign = 0x02;
inline constexpr std::uint16_t kNetscapeAnyCA = 0x07;

struct StrictView {
  int version = 0;                   // 1, 2 or 3
  bool extended = false;             // before version 3, with a non-empty extensions field
  bool authority = false;            // basic constraints read, cA true
  bool pathLength = false;           // basic constraints read, with a path length
  bool constraints = false;          // a basic constraints extension is present
  bool constraintsCritical = false;
  bool keyUsage = false;
  std::uint16_t usage = 0;           // first byte low, second byte high
  bool netscapeCA = false;           // a Netscape type with an authority bit
  int altNames = -1;                 // -1: no subject alternative name extension
  bool altNamesCritical = false;
  bool keyID = false;                // the authority key identifier names a key
  bool subjectKeyID = false;
  bool v1Root = false;               // version 1, raw subject equal to raw issuer
  bool emptySubject = false;
  bool emptyIssuer = false;

  bool Early() const { return version < 3; }
};

// Structures of a shape the readers below do not take; tested by identity.
extern const base::Error ErrUnread;

// The elements inside one DER SEQUENCE that fills the bytes.
base::Result<std::vector<der::Element>> Elements(der::Bytes in);
// Whether a to-be-signed SEQUENCE carries at least one extension.
base::Result<bool> CarriesExtensions(der::Bytes tbs);
// The first two bytes of a BIT STRING's bits, the first in the low byte.
base::Result<std::uint16_t> BitsOf(der::Bytes in);
// How many general names a SEQUENCE of them holds.
base::Result<int> NamesIn(der::Bytes in);
// Whether an authority key identifier names a key.
base::Result<bool> KeyIDIn(der::Bytes in);

// The view of one certificate, or the clause saying why it cannot be had
// ("carries a proxy certificate extension, which OpenSSL reads and this
// program does not"). Extensions are read whatever the version, as OpenSSL
// reads them.
struct StrictReading {
  StrictView view;
  std::string reason;  // empty when the view stands
};
StrictReading StrictViewOf(const Der& certificate);

// The clause of the first rule the certificate at position i of a chain of
// n breaks; empty when it keeps them all.
std::string AuthorityRule(const StrictView& v, std::size_t i);
std::string StrictRule(const StrictView& v, std::size_t i, std::size_t n);
std::string Breach(const StrictView& v, std::size_t i, std::size_t n);

// The certificate as sentences name it: its subject, or failing that whose
// it is ("issued by ...", "with neither a subject nor an issuer").
std::string CertificateName(const Der& certificate);

}  // namespace vantrel::adapter::probe
