#include "internal/tool/certfacts/shape.hpp"

#include <fmt/format.h>

namespace vantrel::tool::certfacts {
namespace {

// Deeper than any structure this program is given; past it nothing is
// claimed to be DER.
constexpr int kDeepest = 32;

bool WellFormed(der::Bytes in, int depth) {
  auto element = der::Read(in);
  if (!element || element->whole.size() != in.size() || depth > kDeepest) return false;
  if (!(element->tag & 0x20)) return true;  // primitive
  der::Bytes rest = element->content;
  while (!rest.empty()) {
    auto inner = der::Read(rest);
    if (!inner || !WellFormed(inner->whole, depth + 1)) return false;
    rest = rest.subspan(inner->whole.size());
  }
  return true;
}

bool OIDUnder(const std::optional<der::Element>& oid, std::string_view arc) {
  auto text = oid ? der::OIDText(oid->content) : std::nullopt;
  return text && text->starts_with(arc);
}

// ContentInfo ::= SEQUENCE { contentType OID under pkcs-7, content [0] OPTIONAL }
bool IsPKCS7(const der::Element& outer) {
  der::Reader fields(outer.content);
  return OIDUnder(fields.NextIf(der::kOID), "1.2.840.113549.1.7.");
}

// PrivateKeyInfo ::= SEQUENCE { version INTEGER, algorithm SEQUENCE { OID ... },
// privateKey OCTET STRING, ... }
bool IsPKCS8(const der::Element& outer) {
  der::Reader fields(outer.content);
  auto version = fields.NextIf(der::kInteger);
  auto algorithm = fields.NextIf(der::kSequence);
  auto key = fields.NextIf(der::kOctetString);
  return version && algorithm && key && der::Reader(algorithm->content).NextIf(der::kOID);
}

// EncryptedPrivateKeyInfo ::= SEQUENCE { SEQUENCE { OID of PKCS #5 or #12 ... },
// encryptedData OCTET STRING }
bool IsEncryptedPKCS8(const der::Element& outer) {
  der::Reader fields(outer.content);
  auto algorithm = fields.NextIf(der::kSequence);
  auto data = fields.NextIf(der::kOctetString);
  if (!algorithm || !data || !fields.Done()) return false;
  auto oid = der::Reader(algorithm->content).NextIf(der::kOID);
  return OIDUnder(oid, "1.2.840.113549.1.5.") || OIDUnder(oid, "1.2.840.113549.1.12.1.");
}

// ECPrivateKey ::= SEQUENCE { version INTEGER 1, privateKey OCTET STRING,
// parameters [0] OPTIONAL, publicKey [1] OPTIONAL } (RFC 5915)
bool IsECPrivateKey(const der::Element& outer) {
  der::Reader fields(outer.content);
  auto version = fields.NextIf(der::kInteger);
  auto key = fields.NextIf(der::kOctetString);
  return version && key && der::SmallInteger(version->content) == 1;
}

// RSAPrivateKey ::= SEQUENCE { version, modulus, publicExponent,
// privateExponent, prime1, prime2, exponent1, exponent2, coefficient, ... },
// all INTEGERs (RFC 8017)
bool IsRSAPrivateKey(const der::Element& outer) {
  der::Reader fields(outer.content);
  for (int i = 0; i < 9; ++i) {
    if (!fields.NextIf(der::kInteger)) return false;
  }
  return true;
}

}  // namespace

base::Error NotShapedAs(der::Bytes in, std::string_view thing) {
  if (!WellFormed(in, 0)) return base::Error::New("it is not DER");
  const der::Element outer = *der::Read(in);
  if (outer.tag == der::kSequence) {
    if (IsPKCS7(outer)) return base::Error::New("it is a PKCS #7 structure");
    if (IsPKCS8(outer)) return base::Error::New("it is a PKCS #8 private key");
    if (IsEncryptedPKCS8(outer)) return base::Error::New("it is an encrypted PKCS #8 private key");
    if (IsECPrivateKey(outer)) return base::Error::New("it is an EC private key");
    if (IsRSAPrivateKey(outer)) return base::Error::New("it is an RSA private key");
  }
  return base::Error::New(fmt::format("it is DER, but not shaped as a {}", thing));
}

base::Error Refuse(std::string clause) { return base::Error::New(std::move(clause)); }

}  // namespace vantrel::tool::certfacts
