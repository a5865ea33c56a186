// A certificate read from its DER into the facts this program reports and
// judges.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/base/ip.hpp"
#include "internal/tool/certfacts/public_key.hpp"
#include "internal/tool/certfacts/usage.hpp"

namespace vantrel::tool::certfacts {

struct Certificate {
  std::vector<std::uint8_t> Raw;  // the whole DER, as given
  // Byte for byte as signed: the issuer and subject Names and the
  // SubjectPublicKeyInfo.
  std::vector<std::uint8_t> RawIssuer, RawSubject, RawSubjectPublicKeyInfo;
  // The serial number's magnitude, big-endian, without leading zero bytes:
  // empty for zero, and a negative number's sign dropped.
  std::vector<std::uint8_t> SerialNumber;
  std::string Subject, Issuer;  // Name of each
  base::Instant NotBefore, NotAfter;  // UTC
  PublicKey Key;
  // The key read once, for every signature it checks (copies share it).
  DecodedKey Decoded;
  std::string SignatureAlgorithm;
  // Subject alternative names, each kind in certificate order.
  std::vector<std::string> DNSNames, EmailAddresses, URIs;
  std::vector<base::IP> IPAddresses;
  bool IsCA = false;
  std::optional<std::int64_t> MaxPathLen;  // as the basic constraints carry it
  KeyUsageBits KeyUsage = 0;
  ExtKeyUsages ExtendedKeyUsage;
  std::vector<std::string> Extensions;  // dotted OIDs, in certificate order
  // The key identifiers; the authority's only when it carries a keyIdentifier.
  std::optional<std::vector<std::uint8_t>> SubjectKeyID, AuthorityKeyID;
  // Where the issuer's certificate and its OCSP responder are (authority
  // information access) and the CRLs (full-name distribution points): URIs
  // only, in certificate order.
  std::vector<std::string> IssuingCertificateURLs, OCSPServers, CRLDistributionPoints;
};

// Reads one DER certificate. Refused, with a clause saying why: bytes that
// are not one whole DER certificate (nothing may follow it), an outer
// signature algorithm that differs from the signed one, an extension given
// twice, an extension this reader uses (key usage, extended key usage,
// basic constraints, subject alternative name, key identifiers, authority
// information access, CRL distribution points) that cannot be read, and
// validity dates or a key of a named algorithm that cannot be read.
base::Result<Certificate> ParseCertificate(std::span<const std::uint8_t> der);

// Whether one of its extensions is the subject alternative name.
bool HasSubjectAltName(const Certificate& certificate);

}  // namespace vantrel::tool::certfacts
