/*
 * Parses a DER certificate request into a Request. ReadRequestLayout first checks the outer shape
 * and cuts the input into its parts; ParseRequest then reads the parts in turn, gathers the
 * extensions asked for in the attributes, and takes the alternative names from those. The first
 * part that is refused ends the parse with its own error, so a half-filled Request is not
 * returned. ExtensionsOf does the reading of an extension list and can also be called on its own.
 */
#include "internal/tool/certfacts/request.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "internal/tool/certfacts/alt_names.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/name.hpp"
#include "internal/tool/certfacts/shape.hpp"
#include "internal/tool/certfacts/signature.hpp"
#include "internal/tool/certfacts/usage.hpp"

namespace vantrel::tool::certfacts {
namespace {

constexpr std::string_view kExtensionRequest = "1.2.840.113549.1.9.14";

base::Error NotARequest(der::Bytes in) { return NotShapedAs(in, "certificate request"); }

struct RequestLayout {
  // The version and attributes are held as content alone. The other three are whole elements with
  // tag and length, because Name and Key read the outer tag themselves.
  der::Bytes tbs, version, subject, spki, attributes;
};

base::Result<RequestLayout> ReadRequestLayout(der::Bytes in) {
  auto outer = der::Read(in);
  if (!outer || outer->tag != der::kSequence) return base::Fail(NotARequest(in));
  // A request followed by a single line feed has one extra byte and gets the first wording. This
  // case has its own message because the request itself may be well formed.
  if (outer->whole.size() != in.size()) {
    const std::size_t extra = in.size() - outer->whole.size();
    return base::Fail(Refuse(extra == 1 ? std::string("a byte follows the request's DER")
                                        : fmt::format("{} bytes follow the request's DER", extra)));
  }
  der::Reader fields(outer->content);
  auto tbs = fields.NextIf(der::kSequence);
  auto algorithm = fields.NextIf(der::kSequence);
  auto signature = fields.NextIf(der::kBitString);
  // The content of the BIT STRING is checked for its form here, and the result is not kept.
  if (!tbs || !algorithm || !signature || !fields.Done() || !der::ReadBitString(signature->content)) {
    return base::Fail(NotARequest(in));
  }
  der::Reader info(tbs->content);
  auto version = info.NextIf(der::kInteger);
  // Taken whatever its tag is: Name judges it later, and ParseRequest then names the subject in
  // its error.
  auto subject = info.Next();
  auto spki = info.NextIf(der::kSequence);
  // The attributes element has to be present even when it holds nothing; without it the input is
  // not taken for a request.
  auto attributes = info.NextIf(der::Context(0));
  if (!version || !subject || !spki || !attributes || !info.Done()) return base::Fail(NotARequest(in));
  return RequestLayout{tbs->whole, version->content, subject->whole, spki->whole, attributes->content};
}

// Extension ::= SEQUENCE { extnID OID, critical BOOLEAN DEFAULT FALSE,
// extnValue OCTET STRING }
std::optional<Extension> ReadExtension(const der::Element& element) {
  if (element.tag != der::kSequence) return std::nullopt;
  der::Reader fields(element.content);
  auto id = fields.NextIf(der::kOID);
  auto oid = id ? der::OIDText(id->content) : std::nullopt;
  if (!oid) return std::nullopt;
  Extension out{*oid};
  // The critical flag may be absent. This relies on NextIf leaving the reader in place when the
  // tag differs, so that the value can be read next.
  if (auto critical = fields.NextIf(der::kBoolean)) {
    auto value = der::Boolean(critical->content);
    if (!value) return std::nullopt;
    out.Critical = *value;
  }
  auto value = fields.NextIf(der::kOctetString);
  if (!value || !fields.Done()) return std::nullopt;
  out.Value = der::Copy(value->content);
  return out;
}

// The extensions of one extensionRequest value. One asked for again is kept
// each time: every occurrence is listed, and the last one decides.
base::Error ReadExtensions(der::Bytes value, std::vector<Extension>& out) {
  // The list is read in full before anything is added, so a refused one adds nothing to out.
  auto extensions = ExtensionsOf(value);
  if (!extensions) return Refuse("its extension request cannot be read");
  std::ranges::move(*extensions, std::back_inserter(out));
  return {};
}

// Attribute ::= SEQUENCE { type OID, values SET OF ANY }. Only an attribute
// of that shape with at least one value is looked at.
base::Error ReadRequestedExtensions(der::Bytes attributes, std::vector<Extension>& out) {
  der::Reader list(attributes);
  while (!list.Done()) {
    auto attribute = list.Next();
    // An element that cannot be read refuses the request, since the reader cannot find the next
    // one. Elements that can be read but have another shape or type are passed over below.
    if (!attribute) return Refuse("it is not DER");
    if (attribute->tag != der::kSequence) continue;
    der::Reader fields(attribute->content);
    auto type = fields.NextIf(der::kOID);
    auto values = fields.NextIf(der::kSet);
    if (!type || !values || !fields.Done() || der::OIDText(type->content) != kExtensionRequest) continue;
    auto first = der::Read(values->content);
    if (!first) continue;
    // The whole element is handed on because ExtensionsOf expects the outer SEQUENCE. An Error
    // tests true when it holds a refusal; the empty one returned at the end means success.
    if (base::Error refused = ReadExtensions(first->whole, out)) return refused;
  }
  return {};
}

}  // namespace

// One element that is not an extension voids the list. An empty SEQUENCE gives an empty list,
// which is not the same as nothing.
std::optional<std::vector<Extension>> ExtensionsOf(std::span<const std::uint8_t> value) {
  auto sequence = der::Read(value);
  if (!sequence || sequence->tag != der::kSequence) return std::nullopt;
  std::vector<Extension> out;
  der::Reader elements(sequence->content);
  while (!elements.Done()) {
    auto element = elements.Next();
    auto extension = element ? ReadExtension(*element) : std::nullopt;
    if (!extension) return std::nullopt;
    out.push_back(std::move(*extension));
  }
  return out;
}

base::Result<Request> ParseRequest(std::span<const std::uint8_t> der) {
  auto layout = ReadRequestLayout(der);
  if (!layout) return base::Fail(layout.error());
  auto version = der::Integer(layout->version);
  if (!version) return base::Fail(Refuse("its version cannot be read"));
  auto subject = Name(layout->subject);
  if (!subject) return base::Fail(Refuse("its subject name is not DER"));
  auto key = Key(layout->spki);
  if (!key) return base::Fail(key.error());
  Request out;
  // Filled in once version, subject and key have all been read, so a request refused for one of
  // these costs no copies.
  out.Raw = der::Copy(der);
  out.RawTBS = der::Copy(layout->tbs);
  out.RawSubject = der::Copy(layout->subject);
  out.RawSubjectPublicKeyInfo = der::Copy(layout->spki);
  out.Version = *version;
  out.Subject = *subject;
  // Name has accepted these bytes by now, so an empty result means there is no readable CN, not
  // that the subject is malformed.
  out.CommonName = CommonName(layout->subject);
  out.CommonNames = CommonNameCount(layout->subject);
  out.Key = *key;
  out.SignatureAlgorithm = SignatureAlgorithm(der);
  if (base::Error refused = ReadRequestedExtensions(layout->attributes, out.Extensions)) return base::Fail(refused);
  // Later alternative names replace earlier ones: if one extension asks for "a" and the next for
  // "b", DNSNames ends as "b" while Extensions keeps both. An unreadable one refuses the request
  // even if a readable one follows.
  for (const Extension& extension : out.Extensions) {
    if (extension.OID != oidSubjectAltName) continue;
    auto names = AltNamesOf(extension.Value);
    if (!names) return base::Fail(names.error());
    out.DNSNames = std::move(names->DNSNames);
    out.EmailAddresses = std::move(names->EmailAddresses);
    out.URIs = std::move(names->URIs);
    out.IPAddresses = std::move(names->IPAddresses);
  }
  return out;
}

}  // namespace vantrel::tool::certfacts
