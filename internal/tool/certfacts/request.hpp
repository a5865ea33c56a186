// A PKCS #10 certificate request read from its DER into the facts this
// program reports and judges. Read with this package's own DER walker, so a
// malformed attribute never hides the rest of the request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/ip.hpp"
#include "internal/tool/certfacts/public_key.hpp"

namespace vantrel::tool::certfacts {

struct Extension {
  std::string OID{};  // dotted
  bool Critical = false;
  std::vector<std::uint8_t> Value{};  // the OCTET STRING's content
};

struct Request {
  std::vector<std::uint8_t> Raw{};  // the whole DER, as given
  // Byte for byte as signed: the CertificationRequestInfo, the subject
  // Name and the SubjectPublicKeyInfo.
  std::vector<std::uint8_t> RawTBS{}, RawSubject{}, RawSubjectPublicKeyInfo{};
  std::int64_t Version = 0;
  std::string Subject{};     // Name of the subject
  std::string CommonName{};  // the last readable common name; empty when none
  std::size_t CommonNames = 0;  // how many common names the subject holds
  PublicKey Key{};  // "unknown" for an algorithm this program does not name
  std::string SignatureAlgorithm{};
  // The extensions of the extensionRequest attributes, in order, repeats
  // included.
  std::vector<certfacts::Extension> Extensions{};
  // From the subject alternative name among them, each kind in order.
  std::vector<std::string> DNSNames{}, EmailAddresses{}, URIs{};
  std::vector<base::IP> IPAddresses{};
};

// The SEQUENCE OF Extension at the start of `value` (what follows it is not
// looked at); nothing when it or one of its extensions cannot be read.
std::optional<std::vector<Extension>> ExtensionsOf(std::span<const std::uint8_t> value);

// Reads one DER request. Refused, with a clause saying why: bytes that are
// not one whole DER request (nothing may follow it), a subject that is not a
// Name, a key of a named algorithm that cannot be read, an extension request
// that cannot be read, and a subject alternative name that cannot be read.
// An extension asked for more than once is listed each time, and the names
// come from the last subject alternative name. An attribute that is not a type and
// a set of values is passed over; Microsoft's own extension request is not
// read for extensions.
base::Result<Request> ParseRequest(std::span<const std::uint8_t> der);

}  // namespace vantrel::tool::certfacts
