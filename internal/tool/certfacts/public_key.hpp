// What a public key is, in the words both the handshake layer and the tools
// use, and how far this program trusts itself to compute with it.
#pragma once

#include <openssl/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "internal/base/error.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::certfacts {

struct PublicKey {
  // "RSA", "ECDSA", "DSA", "Ed25519", "ML-DSA" or "unknown".
  std::string Algorithm;
  std::optional<int> Bits;            // RSA modulus length or curve size
  std::optional<std::string> Curve;   // "P-256"; OpenSSL's short name off the NIST list

  bool operator==(const PublicKey&) const = default;
};

// A DER SubjectPublicKeyInfo read once, for describing the key and for
// checking any number of signatures with it; copies share what was read.
class DecodedKey {
 public:
  DecodedKey() = default;  // no key: "unknown"
  explicit DecodedKey(std::span<const std::uint8_t> spki);

  // As KeyAlgorithm names it.
  const std::string& Algorithm() const { return algorithm_; }
  // The key as OpenSSL holds it; null for "unknown" and ML-DSA, which are
  // never computed with, and for a key OpenSSL cannot read.
  EVP_PKEY* OpenSSL() const { return key_.get(); }

 private:
  std::string algorithm_ = "unknown";
  std::shared_ptr<EVP_PKEY> key_;
};

// The key of a DER SubjectPublicKeyInfo. An algorithm this program does not
// name is "unknown", not an error; a key of a named algorithm (ML-DSA aside,
// which is only named) that cannot be read is an error.
base::Result<PublicKey> Key(std::span<const std::uint8_t> spki);
base::Result<PublicKey> Key(const DecodedKey& key);

// "ECDSA, P-256", "RSA, 2048 bits", "Ed25519".
std::string Words(const PublicKey& key);

// The key as the tools' data records write it: "algorithm", "bits" and
// "curve" in that order, null where the key has no size or no curve.
jsontext::Value JSON(const PublicKey& key);

// False only for an RSA modulus over 16384 bits, the largest OpenSSL
// computes with.
bool Checkable(const PublicKey& key);

// PASS and 0 for a key that is not RSA; for RSA, by modulus length: FAIL
// under 1024 bits, WARN under 2048, PASS from 2048, with that length.
std::pair<core::status::Status, int> RSAKeyStatus(const PublicKey& key);

// The algorithm of a SubjectPublicKeyInfo by its OID ("unknown" when not
// DER), for callers that need only that.
std::string KeyAlgorithm(std::span<const std::uint8_t> spki);

// The dotted OID of a SubjectPublicKeyInfo's algorithm; nothing when it
// cannot be read.
std::optional<std::string> KeyAlgorithmOID(std::span<const std::uint8_t> spki);

}  // namespace vantrel::tool::certfacts
