// Signature algorithms of certificates and requests: their names, which are
// weak, and a check that tells a bad signature from one this program refuses
// or cannot check.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "internal/core/status/status.hpp"
#include "internal/tool/certfacts/public_key.hpp"

namespace vantrel::tool::certfacts {

// The name of the outer signature algorithm of a signed object (certificate
// or request: SEQUENCE of the signed content, an algorithm identifier and a
// BIT STRING): "SHA256-RSA", "ECDSA-SHA384", "Ed25519" and the rest of the
// named list; the dotted OID of an algorithm off the list (MD2 with RSA
// included, and RSA-PSS with parameters other than MGF1 with the message's
// own hash, a salt as long as the hash and the usual trailer); "unknown"
// when the identifier cannot be read.
std::string SignatureAlgorithm(std::span<const std::uint8_t> signed_der);

// The status of a weak signature algorithm, by name; nothing for the rest.
std::optional<core::status::Status> WeakSignature(std::string_view algorithm);

enum class Verification {
  kVerified,
  kInsecure,     // refused unchecked: MD5
  kUnsupported,  // an algorithm off the list, or a key that is not RSA, ECDSA or Ed25519
  kFailed,       // a wrong signature, a key of another kind than the algorithm's, a malformed object
};

// Checks the signature of a signed object with the key of a DER
// SubjectPublicKeyInfo, SHA-1 allowed. The algorithm is judged before any
// computing, so nothing insecure or unsupported reaches OpenSSL.
Verification CheckSignature(std::span<const std::uint8_t> signed_der,
                            std::span<const std::uint8_t> signer_spki);
// The same with a key read once, for a key that checks many signatures.
Verification CheckSignature(std::span<const std::uint8_t> signed_der, const DecodedKey& signer);

}  // namespace vantrel::tool::certfacts
