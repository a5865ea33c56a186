/*
 * Reads from a certificate request what it asks for: attributesOf walks the raw attributes of the
 * signed content, and requestedOf goes through extensions that are already parsed. The attribute
 * walk drops an unreadable attribute and goes on, while the value of a key usage, a purpose list
 * or basic constraints is taken whole or not at all. Failures reach the caller as marks in the
 * result, readable and broken, which the checks and notes later turn into words.
 */
#include <algorithm>

#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/csr/judged.hpp"

namespace vantrel::tool::csr {
namespace {

constexpr std::string_view kChallengePassword = "1.2.840.113549.1.9.7";
constexpr std::string_view kMicrosoftExtensionRequest = "1.3.6.1.4.1.311.2.1.14";

// The attributes [0] IMPLICIT SET OF of a CertificationRequestInfo.
std::optional<der::Bytes> attributeSet(der::Bytes tbs) {
  auto info = der::Read(tbs);
  // The element has to fill the input exactly, so bytes after the SEQUENCE make it unreadable; the
  // extension values below are held to the same rule.
  if (!info || info->tag != der::kSequence || info->whole.size() != tbs.size()) return std::nullopt;
  der::Reader fields(info->content);
  auto version = fields.NextIf(der::kInteger);
  // Subject and key are only stepped over, whatever their tags, to reach the attributes.
  auto subject = fields.Next();
  auto spki = fields.Next();
  auto set = fields.NextIf(der::Context(0));
  if (!version || !subject || !spki || !set || !fields.Done()) return std::nullopt;
  return set->content;
}

// Content that is whole DER elements one after another.
bool elementsOnly(der::Bytes content) {
  der::Reader items(content);
  // Empty content passes, which is how a request with no attributes stays readable.
  while (!items.Done()) {
    if (!items.Next()) return false;
  }
  return true;
}

// ExtendedKeyUsage ::= SEQUENCE OF KeyPurposeId
std::optional<std::vector<std::string>> purposes(der::Bytes value) {
  auto sequence = der::Read(value);
  if (!sequence || sequence->tag != der::kSequence || sequence->whole.size() != value.size()) return std::nullopt;
  std::vector<std::string> oids;
  der::Reader items(sequence->content);
  while (!items.Done()) {
    auto item = items.NextIf(der::kOID);
    auto oid = item ? der::OIDText(item->content) : std::nullopt;
    if (!oid) return std::nullopt;
    oids.push_back(*oid);
  }
  return oids;
}

// -1 stands for no path length, because 0 is a real limit: no authority below.
struct constraints {
  bool isCA = false;
  std::int64_t maxPathLen = -1;
};

// BasicConstraints ::= SEQUENCE { cA BOOLEAN DEFAULT FALSE,
// pathLenConstraint INTEGER OPTIONAL }
std::optional<constraints> basicConstraints(der::Bytes value) {
  auto sequence = der::Read(value);
  if (!sequence || sequence->tag != der::kSequence || sequence->whole.size() != value.size()) return std::nullopt;
  der::Reader fields(sequence->content);
  constraints out;
  if (auto ca = fields.NextIf(der::kBoolean)) {
    auto flag = der::Boolean(ca->content);
    if (!flag) return std::nullopt;
    out.isCA = *flag;
  }
  if (auto length = fields.NextIf(der::kInteger)) {
    auto n = der::Integer(length->content);
    if (!n) return std::nullopt;
    out.maxPathLen = *n;
  }
  // Both fields may be missing but their order is fixed, so a leftover means a foreign field or a
  // wrong order: an INTEGER before the BOOLEAN fails here.
  if (!fields.Done()) return std::nullopt;
  return out;
}

}  // namespace

attributes attributesOf(der::Bytes tbs) {
  attributes out;
  auto set = attributeSet(tbs);
  // With the whole set checked beforehand, the loop below ends at the end of the set and not at a
  // broken element.
  if (!set || !elementsOnly(*set)) return out;
  out.readable = true;
  der::Reader list(*set);
  while (auto element = list.Next()) {
    der::Reader fields(element->content);
    auto type = element->tag == der::kSequence ? fields.NextIf(der::kOID) : std::nullopt;
    auto values = type ? fields.NextIf(der::kSet) : std::nullopt;
    auto oid = type ? der::OIDText(type->content) : std::nullopt;
    // A bad attribute is left out of oids but the rest is still read, so a challenge password is
    // found before or after it.
    if (!values || !oid || !fields.Done() || !elementsOnly(values->content)) {
      out.readable = false;
      continue;
    }
    out.oids.push_back(*oid);
    // A challenge password's value is never looked at.
    if (*oid == kChallengePassword) out.password = true;
    // Only the first value of the attribute is read, and once names are found a later attribute of
    // this kind is not looked at.
    if (*oid == kMicrosoftExtensionRequest && !out.msNames) {
      if (auto first = der::Read(values->content)) out.msNames = asksForNames(first->whole);
    }
  }
  return out;
}

// A list of extensions that cannot be read counts as one without names.
bool asksForNames(der::Bytes value) {
  auto extensions = certfacts::ExtensionsOf(value);
  return extensions && std::ranges::any_of(*extensions, [](const certfacts::Extension& e) {
           return e.OID == certfacts::oidSubjectAltName;
         });
}

std::optional<certfacts::KeyUsageBits> keyUsageOf(der::Bytes value) {
  auto element = der::Read(value);
  if (!element || element->tag != der::kBitString || element->whole.size() != value.size()) return std::nullopt;
  auto bits = der::ReadBitString(element->content);
  if (!bits) return std::nullopt;
  certfacts::KeyUsageBits out = 0;
  // ASN.1 counts bits from the high end of the first byte: content 02 04 means two unused bits and
  // bit 5 set, which gives 1 << 5 = 32, keyCertSign. Bits past the table are ignored.
  for (std::size_t i = 0; i < certfacts::keyUsageNames.size(); ++i) {
    if (bits->At(i)) out |= certfacts::KeyUsageBits(1u << i);
  }
  return out;
}

// A later extension with the same OID overwrites what an earlier one gave when both can be read.
requested requestedOf(const std::vector<certfacts::Extension>& extensions) {
  requested out;
  for (const certfacts::Extension& e : extensions) {
    if (e.OID == certfacts::oidSubjectAltName) {
      out.names = true;
    } else if (e.OID == "2.5.29.15") {
      auto usage = keyUsageOf(e.Value);
      out.keyUsage = usage.value_or(0);
      if (!usage) out.broken.push_back("key usage");
    } else if (e.OID == "2.5.29.37") {
      if (auto oids = purposes(e.Value)) {
        out.usages = certfacts::ExtKeyUsagesOf(*oids);
      } else {
        out.broken.push_back("extended key usage");
      }
    } else if (e.OID == "2.5.29.19") {
      if (auto basic = basicConstraints(e.Value)) {
        out.basic = true;
        out.isCA = basic->isCA;
        out.maxPathLen = basic->maxPathLen;
      } else {
        out.broken.push_back("basic constraints");
      }
    }
  }
  return out;
}

}  // namespace vantrel::tool::csr
