/*
 * Finds the algorithm OID in a DER SubjectPublicKeyInfo, turns it into a name, and describes the
 * key by size and curve. DecodedKey settles the name first and gives the bytes to OpenSSL only for
 * algorithms the program computes with. Its constructor reports no failure: an unreadable key is a
 * null pointer there and becomes an error in Key. The wording, the JSON and the size checks work
 * from the finished PublicKey and need no OpenSSL object.
 */
#include "internal/tool/certfacts/public_key.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/objects.h>

#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::tool::certfacts {
namespace {

// In bits; a modulus of exactly this length still counts as checkable.
constexpr int kLargestCheckableRSA = 16384;

// A name other than "ML-DSA" sends the key to OpenSSL. An entry added for an algorithm that
// OpenSSL cannot read would make Key fail where it now answers "unknown".
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kKeyAlgorithms{{
    {"1.2.840.113549.1.1.1", "RSA"},
    {"1.2.840.10045.2.1", "ECDSA"},
    {"1.2.840.10040.4.1", "DSA"},
    {"1.3.101.112", "Ed25519"},
    {"2.16.840.1.101.3.4.3.17", "ML-DSA"},
    {"2.16.840.1.101.3.4.3.18", "ML-DSA"},
    {"2.16.840.1.101.3.4.3.19", "ML-DSA"},
}};

std::optional<std::string> CurveName(EVP_PKEY* pkey) {
  std::array<char, 80> group{};
  std::size_t length = 0;
  if (EVP_PKEY_get_utf8_string_param(pkey, OSSL_PKEY_PARAM_GROUP_NAME, group.data(), group.size(),
                                     &length) != 1) {
    return std::nullopt;  // explicit curve parameters rather than a named curve
  }
  // OpenSSL's prime256v1 becomes "P-256", while secp160r1 is not on the NIST list and keeps its
  // short name.
  const char* nist = EC_curve_nid2nist(OBJ_sn2nid(group.data()));
  return std::string(nist != nullptr ? nist : group.data());
}

// The curve's size is its field's. The length of its group order, which
// OpenSSL gives as the key's bits, differs on some curves: 161 for the
// 160-bit secp160r1, 232 for the 233-bit sect233k1.
int CurveBits(EVP_PKEY* pkey) {
  // Starting from null makes OpenSSL allocate the number, which is then ours to free; hence the
  // Owned handle below.
  BIGNUM* got = nullptr;
  if (EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_EC_P, &got) != 1) return EVP_PKEY_get_bits(pkey);
  const Owned<BIGNUM, BN_free> p(got);
  int bits = BN_num_bits(p.get());
  std::array<char, 40> field{};
  std::size_t length = 0;
  // A binary field's p is its reduction polynomial, one bit longer than the field.
  if (EVP_PKEY_get_utf8_string_param(pkey, OSSL_PKEY_PARAM_EC_FIELD_TYPE, field.data(),
                                     field.size(), &length) == 1 &&
      std::string_view(field.data()) == SN_X9_62_characteristic_two_field) {
    // For sect233k1 the polynomial takes 234 bits, which gives 233.
    --bits;
  }
  return bits;
}

}  // namespace

// The key bits themselves are not looked at, so this can name the algorithm of a key that OpenSSL
// cannot read.
std::optional<std::string> KeyAlgorithmOID(std::span<const std::uint8_t> spki) {
  auto info = der::Read(spki);
  if (!info || info->tag != der::kSequence) return std::nullopt;
  der::Reader fields(info->content);
  auto identifier = fields.NextIf(der::kSequence);
  auto oid = identifier ? der::Reader(identifier->content).NextIf(der::kOID) : std::nullopt;
  return oid ? der::OIDText(oid->content) : std::nullopt;
}

std::string KeyAlgorithm(std::span<const std::uint8_t> spki) {
  const auto dotted = KeyAlgorithmOID(spki);
  for (const auto& [known, name] : kKeyAlgorithms) {
    // An OID that could not be read is an empty optional, which equals no entry, so it ends as
    // "unknown" too.
    if (dotted == known) return std::string(name);
  }
  return "unknown";
}

DecodedKey::DecodedKey(std::span<const std::uint8_t> spki) : algorithm_(KeyAlgorithm(spki)) {
  // The shared pointer takes over the free function of the unique one, so the last copy of a
  // DecodedKey frees the key.
  if (algorithm_ != "unknown" && algorithm_ != "ML-DSA") key_ = OpenSSLKey(spki);
}

base::Result<PublicKey> Key(std::span<const std::uint8_t> spki) { return Key(DecodedKey(spki)); }

base::Result<PublicKey> Key(const DecodedKey& decoded) {
  PublicKey key{decoded.Algorithm(), std::nullopt, std::nullopt};
  // This must come before the null check: these two have no OpenSSL key by design and would
  // otherwise be reported as unreadable.
  if (key.Algorithm == "unknown" || key.Algorithm == "ML-DSA") return key;
  EVP_PKEY* pkey = decoded.OpenSSL();
  if (pkey == nullptr) {
    return base::Fail(base::Error::New(fmt::format("the {} public key cannot be read", key.Algorithm)));
  }
  if (key.Algorithm == "RSA") key.Bits = EVP_PKEY_get_bits(pkey);
  if (key.Algorithm == "ECDSA") {
    key.Bits = CurveBits(pkey);
    key.Curve = CurveName(pkey);
  }
  return key;
}

std::string Words(const PublicKey& key) {
  // The curve goes first because a named curve comes with Bits as well, and the size is then left
  // out.
  if (key.Curve) return fmt::format("{}, {}", key.Algorithm, *key.Curve);
  if (!key.Bits) return key.Algorithm;
  return fmt::format("{}, {} bits", key.Algorithm, *key.Bits);
}

jsontext::Value JSON(const PublicKey& key) {
  using jsontext::Value;
  return Value::Object({{"algorithm", Value::String(key.Algorithm)},
                        {"bits", key.Bits ? Value::Int(*key.Bits) : Value::Null()},
                        {"curve", key.Curve ? Value::String(*key.Curve) : Value::Null()}});
}

bool Checkable(const PublicKey& key) {
  return !(key.Algorithm == "RSA" && key.Bits.value_or(0) > kLargestCheckableRSA);
}

std::pair<core::status::Status, int> RSAKeyStatus(const PublicKey& key) {
  using core::status::Status;
  if (key.Algorithm != "RSA") return {Status::Pass, 0};
  // An RSA key without a recorded size counts as 0 bits and so fails.
  const int bits = key.Bits.value_or(0);
  if (bits < 1024) return {Status::Fail, bits};
  if (bits < 2048) return {Status::Warn, bits};
  return {Status::Pass, bits};
}

}  // namespace vantrel::tool::certfacts
