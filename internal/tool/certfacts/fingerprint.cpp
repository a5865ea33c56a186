/*
 * Hashes DER bytes through OpenSSL's one-shot digest call and turns the result into text.
 * Fingerprints become hexadecimal through der::Hex, and the key pin becomes base64. Both hashing
 * paths call StartOpenSSL before they touch the library.
 */
#include "internal/tool/certfacts/fingerprint.hpp"

#include <array>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::tool::certfacts {
namespace {

std::array<unsigned char, SHA256_DIGEST_LENGTH> SHA256Of(std::span<const std::uint8_t> bytes) {
  StartOpenSSL();
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  // SHA-256 in the default provider cannot fail on memory input.
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace

std::string FingerprintSHA256(std::span<const std::uint8_t> der) {
  return der::Hex(SHA256Of(der));
}

std::string FingerprintSHA1(std::span<const std::uint8_t> der) {
  StartOpenSSL();
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  EVP_Digest(der.data(), der.size(), digest.data(), nullptr, EVP_sha1(), nullptr);
  return der::Hex(digest);
}

std::string SPKIPin(std::span<const std::uint8_t> spki) {
  const auto digest = SHA256Of(spki);
  // EVP_EncodeBlock writes a terminating NUL after the 44 characters.
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> text{};
  // The return value leaves out the terminating NUL, so the string is built from that length and
  // not from the array size: 32 digest bytes make 11 groups of 4, 44 characters in a 45-byte
  // array.
  const int length = EVP_EncodeBlock(text.data(), digest.data(), static_cast<int>(digest.size()));
  return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(length));
}

}  // namespace vantrel::tool::certfacts
