// Digests that name a certificate and pin a key.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantrel::tool::certfacts {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits, no separators.
std::string FingerprintSHA256(std::span<const std::uint8_t> der);

// SHA-1 of the bytes as 40 lower-case hexadecimal digits: the thumbprint
// Windows shows, still how many people name a certificate.
std::string FingerprintSHA1(std::span<const std::uint8_t> der);

// The RFC 7469 pin of a DER SubjectPublicKeyInfo: standard padded base64
// (44 characters) of its SHA-256.
std::string SPKIPin(std::span<const std::uint8_t> spki);

}  // namespace vantrel::tool::certfacts
