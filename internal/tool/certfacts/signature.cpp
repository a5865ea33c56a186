/*
 * Names the signature algorithm of a signed DER structure, rates the weak ones, and checks a
 * signature against a signer's key. Both the naming and the checking split the structure into
 * signed bytes, algorithm identifier and signature, then look the identifier up in one table, so a
 * reported name and the check behind it cannot disagree. The check goes on to match the key's kind
 * to the algorithm's family and hands the arithmetic to OpenSSL. The parts are views into the
 * caller's bytes, which must outlive them.
 */
#include "internal/tool/certfacts/signature.hpp"

#include <array>
#include <map>
#include <utility>

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/certfacts/public_key.hpp"

namespace vantrel::tool::certfacts {
namespace {

using core::status::Status;

// Decides which kind of key may check a signature and whether PSS padding has to be set. DSA is
// here so that its signatures can be named; no key fits it.
enum class Family { kRSA, kRSAPSS, kDSA, kECDSA, kEd25519 };

struct Algorithm {
  std::string_view name;
  std::string_view oid;
  Family family;
  const char* digest;          // OpenSSL's name; none for Ed25519
  std::string_view pss_hash;   // RSA-PSS: the hash OID its parameters must name
  std::int64_t pss_salt;       // and the salt length, the hash's own
};

// MD2 with RSA is deliberately absent: it reads as an unnamed algorithm.
constexpr std::string_view kRSAPSS = "1.2.840.113549.1.1.10";
constexpr std::string_view kMGF1 = "1.2.840.113549.1.1.8";

// The three RSA-PSS rows share one OID and differ only in their parameters, so a lookup by OID
// alone would stop at the SHA-256 row for each of them. SHA1-RSA has two rows because two OIDs
// stand for it.
constexpr std::array<Algorithm, 16> kAlgorithms{{
    {"MD5-RSA", "1.2.840.113549.1.1.4", Family::kRSA, "MD5", {}, 0},
    {"SHA1-RSA", "1.2.840.113549.1.1.5", Family::kRSA, "SHA1", {}, 0},
    {"SHA1-RSA", "1.3.14.3.2.29", Family::kRSA, "SHA1", {}, 0},
    {"SHA256-RSA", "1.2.840.113549.1.1.11", Family::kRSA, "SHA256", {}, 0},
    {"SHA384-RSA", "1.2.840.113549.1.1.12", Family::kRSA, "SHA384", {}, 0},
    {"SHA512-RSA", "1.2.840.113549.1.1.13", Family::kRSA, "SHA512", {}, 0},
    {"SHA256-RSAPSS", kRSAPSS, Family::kRSAPSS, "SHA256", "2.16.840.1.101.3.4.2.1", 32},
    {"SHA384-RSAPSS", kRSAPSS, Family::kRSAPSS, "SHA384", "2.16.840.1.101.3.4.2.2", 48},
    {"SHA512-RSAPSS", kRSAPSS, Family::kRSAPSS, "SHA512", "2.16.840.1.101.3.4.2.3", 64},
    {"DSA-SHA1", "1.2.840.10040.4.3", Family::kDSA, "SHA1", {}, 0},
    {"DSA-SHA256", "2.16.840.1.101.3.4.3.2", Family::kDSA, "SHA256", {}, 0},
    {"ECDSA-SHA1", "1.2.840.10045.4.1", Family::kECDSA, "SHA1", {}, 0},
    {"ECDSA-SHA256", "1.2.840.10045.4.3.2", Family::kECDSA, "SHA256", {}, 0},
    {"ECDSA-SHA384", "1.2.840.10045.4.3.3", Family::kECDSA, "SHA384", {}, 0},
    {"ECDSA-SHA512", "1.2.840.10045.4.3.4", Family::kECDSA, "SHA512", {}, 0},
    {"Ed25519", "1.3.101.112", Family::kEd25519, nullptr, {}, 0},
}};

// Keyed by name and not by OID, so both OIDs of SHA1-RSA get the same verdict.
constexpr std::array<std::pair<std::string_view, const Status*>, 5> kWeakSignatures{{
    {"MD2-RSA", &Status::Fail},
    {"MD5-RSA", &Status::Fail},
    {"SHA1-RSA", &Status::Warn},
    {"DSA-SHA1", &Status::Warn},
    {"ECDSA-SHA1", &Status::Warn},
}};

struct Identifier {
  std::string oid;
  std::optional<der::Element> parameters;
};

// Takes an OID and at most one parameters element; anything after that makes the identifier
// unreadable.
std::optional<Identifier> ReadIdentifier(der::Bytes whole) {
  auto sequence = der::Read(whole);
  if (!sequence || sequence->tag != der::kSequence) return std::nullopt;
  der::Reader fields(sequence->content);
  auto oid = fields.NextIf(der::kOID);
  auto text = oid ? der::OIDText(oid->content) : std::nullopt;
  if (!text) return std::nullopt;
  Identifier identifier{*text, std::nullopt};
  if (!fields.Done()) identifier.parameters = fields.Next();
  if (!fields.Done()) return std::nullopt;
  return identifier;
}

// Hash identifiers are written both without parameters and with an explicit NULL (05 00), and the
// two mean the same.
bool AbsentOrNull(const Identifier& identifier) {
  return !identifier.parameters ||
         (identifier.parameters->tag == der::kNull && identifier.parameters->content.empty());
}

// Gives nothing when the next field does not carry tag n, so a left-out field and an unreadable
// one look alike to the caller.
std::optional<Identifier> Explicit(der::Reader& fields, int n) {
  auto tagged = fields.NextIf(der::Context(n));
  return tagged ? ReadIdentifier(tagged->content) : std::nullopt;
}

// The INTEGER must fill its wrapper exactly; extra bytes after it make the field unreadable.
std::optional<std::int64_t> ExplicitInteger(der::Reader& fields, int n) {
  auto tagged = fields.NextIf(der::Context(n));
  auto value = tagged ? der::Read(tagged->content) : std::nullopt;
  if (!value || value->tag != der::kInteger || value->whole.size() != tagged->content.size()) return std::nullopt;
  return der::SmallInteger(value->content);
}

// RSA-PSS is named only in its three common shapes: MGF1 over the message's
// own hash, a salt as long as that hash, and the usual trailer.
const Algorithm* ClassifyPSS(const std::optional<der::Element>& parameters) {
  if (!parameters || parameters->tag != der::kSequence) return nullptr;
  der::Reader fields(parameters->content);
  // The standard lets these three be left out, but the defaults are SHA-1 and a 20-byte salt,
  // which no row of the table has, so a missing one means no match.
  auto hash = Explicit(fields, 0);
  auto mask = Explicit(fields, 1);
  auto salt = ExplicitInteger(fields, 2);
  // The trailer's default is 1, so leaving it out and writing 1 are both accepted.
  std::optional<std::int64_t> trailer = 1;
  if (!fields.Done()) trailer = ExplicitInteger(fields, 3);
  if (!hash || !mask || !salt || trailer != 1 || !fields.Done()) return nullptr;
  if (!AbsentOrNull(*hash) || mask->oid != kMGF1 || !mask->parameters) return nullptr;
  // MGF1 carries a hash identifier of its own as its parameters, and it must name the message's
  // hash. With SHA-256 in both places, a salt of 32 gives SHA256-RSAPSS, while a salt of 20
  // matches no row.
  auto mask_hash = ReadIdentifier(mask->parameters->whole);
  if (!mask_hash || mask_hash->oid != hash->oid || !AbsentOrNull(*mask_hash)) return nullptr;
  for (const Algorithm& algorithm : kAlgorithms) {
    if (algorithm.family == Family::kRSAPSS && algorithm.pss_hash == hash->oid &&
        algorithm.pss_salt == *salt) {
      return &algorithm;
    }
  }
  return nullptr;
}

const Algorithm* Classify(const Identifier& identifier) {
  // This test has to come before the table scan, since the PSS rows cannot be told apart by OID.
  if (identifier.oid == kRSAPSS) return ClassifyPSS(identifier.parameters);
  for (const Algorithm& algorithm : kAlgorithms) {
    if (algorithm.oid == identifier.oid) return &algorithm;
  }
  return nullptr;
}

struct Signed {
  der::Bytes content;      // the signed bytes, as they were signed
  der::Bytes identifier;   // the outer algorithm identifier
  der::Bytes signature;    // the BIT STRING's content
};

// Certificates and requests share this outer shape: one element that is signed, an algorithm
// SEQUENCE and a BIT STRING. The first is kept with its tag and length, because the signature
// covers those too.
std::optional<Signed> Split(der::Bytes signed_der) {
  auto outer = der::Read(signed_der);
  if (!outer || outer->tag != der::kSequence) return std::nullopt;
  der::Reader fields(outer->content);
  auto content = fields.Next();
  auto identifier = fields.NextIf(der::kSequence);
  auto signature = fields.NextIf(der::kBitString);
  if (!content || !identifier || !signature || !fields.Done()) return std::nullopt;
  return Signed{content->whole, identifier->whole, signature->content};
}

// Only the kind of key counts; an ECDSA key fits whichever digest the algorithm names.
bool KeyFits(Family family, const std::string& key) {
  switch (family) {
    case Family::kRSA:
    case Family::kRSAPSS:
      return key == "RSA";
    case Family::kECDSA:
      return key == "ECDSA";
    case Family::kEd25519:
      return key == "Ed25519";
    case Family::kDSA:
      return false;
  }
  return false;
}

// The digests of the table, fetched from OpenSSL's provider once: a fetch
// for every check costs more than a short signature's arithmetic.
const EVP_MD* Digest(const char* name) {
  // The table is built on first use and kept for the life of the process, so the pointers handed
  // out stay valid. A digest OpenSSL does not provide is stored as null, which Verify treats as a
  // failure.
  static const auto* fetched = [] {
    StartOpenSSL();
    auto* table = new std::map<std::string_view, const EVP_MD*>;
    for (const Algorithm& algorithm : kAlgorithms) {
      // Several rows share a digest, SHA256 for one being named by four, and each is fetched once.
      if (algorithm.digest != nullptr && !table->contains(algorithm.digest)) {
        (*table)[algorithm.digest] = EVP_MD_fetch(nullptr, algorithm.digest, nullptr);
      }
    }
    TakeOpenSSLError();
    return table;
  }();
  auto found = fetched->find(name);
  return found != fetched->end() ? found->second : nullptr;
}

// Ed25519 hashes internally, so it is set up with a null digest and needs the one-shot
// EVP_DigestVerify. A null digest is thus right for Ed25519 but a failed fetch for the others, and
// the two are told apart before the setup. The key context belongs to the digest context and is
// not freed here.
bool Verify(const Algorithm& algorithm, const Signed& parts, EVP_PKEY* key) {
  MDContextPtr context(EVP_MD_CTX_new());
  const EVP_MD* digest = algorithm.digest ? Digest(algorithm.digest) : nullptr;
  EVP_PKEY_CTX* key_context = nullptr;
  if (!context || (algorithm.digest && !digest) ||
      EVP_DigestVerifyInit(context.get(), &key_context, digest, nullptr, key) != 1) {
    return false;
  }
  // The padding is set first because OpenSSL accepts the salt length and the MGF1 hash only in PSS
  // mode. The salt must be as long as the digest, matching what ClassifyPSS demanded.
  if (algorithm.family == Family::kRSAPSS &&
      (EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PSS_PADDING) != 1 ||
       EVP_PKEY_CTX_set_rsa_pss_saltlen(key_context, RSA_PSS_SALTLEN_DIGEST) != 1 ||
       EVP_PKEY_CTX_set_rsa_mgf1_md(key_context, digest) != 1)) {
    return false;
  }
  // Drops the count of unused bits. The caller has made sure that this byte exists and is zero.
  const der::Bytes bits = parts.signature.subspan(1);
  return EVP_DigestVerify(context.get(), bits.data(), bits.size(), parts.content.data(),
                          parts.content.size()) == 1;
}

}  // namespace

// An identifier that cannot be read gives "unknown", and one that can be read but has no name
// gives its dotted OID. RSA-PSS with unusual parameters therefore shows as 1.2.840.113549.1.1.10.
std::string SignatureAlgorithm(std::span<const std::uint8_t> signed_der) {
  auto parts = Split(signed_der);
  auto identifier = parts ? ReadIdentifier(parts->identifier) : std::nullopt;
  if (!identifier) return "unknown";
  if (const Algorithm* algorithm = Classify(*identifier)) return std::string(algorithm->name);
  return identifier->oid;
}

// Expects a name as SignatureAlgorithm spells it. Nothing comes back for a name not in the list,
// which includes a bare OID.
std::optional<Status> WeakSignature(std::string_view algorithm) {
  for (const auto& [name, status] : kWeakSignatures) {
    if (name == algorithm) return *status;
  }
  return std::nullopt;
}

// Decodes the key for this one call; a caller checking several signatures by the same signer can
// decode it once and use the other overload.
Verification CheckSignature(std::span<const std::uint8_t> signed_der,
                            std::span<const std::uint8_t> signer_spki) {
  return CheckSignature(signed_der, DecodedKey(signer_spki));
}

// The order of the tests decides the answer. An algorithm without a name is unsupported, MD5-RSA
// is insecure whatever the key, and a key of a kind not handled is unsupported, while a handled
// key of the wrong kind is a failure: ECDSA-SHA256 with an RSA key fails, with a DSA key it is
// unsupported. SHA-1 signatures are still checked, their weakness being reported by WeakSignature.
Verification CheckSignature(std::span<const std::uint8_t> signed_der, const DecodedKey& signer) {
  auto parts = Split(signed_der);
  auto identifier = parts ? ReadIdentifier(parts->identifier) : std::nullopt;
  if (!identifier) return Verification::kFailed;
  const Algorithm* algorithm = Classify(*identifier);
  if (algorithm == nullptr) return Verification::kUnsupported;
  if (algorithm->name == "MD5-RSA") return Verification::kInsecure;
  const std::string& key = signer.Algorithm();
  if (key != "RSA" && key != "ECDSA" && key != "Ed25519") return Verification::kUnsupported;
  if (!KeyFits(algorithm->family, key)) return Verification::kFailed;
  // These signatures are whole bytes, so a nonzero count of unused bits is a failure, and the test
  // for emptiness guards the skip of that byte in Verify.
  if (parts->signature.empty() || parts->signature[0] != 0) return Verification::kFailed;
  // A key whose kind is known but which OpenSSL could not load counts as a failed check.
  const bool verified = signer.OpenSSL() != nullptr && Verify(*algorithm, *parts, signer.OpenSSL());
  TakeOpenSSLError();
  return verified ? Verification::kVerified : Verification::kFailed;
}

}  // namespace vantrel::tool::certfacts
