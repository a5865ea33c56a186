/*
 * Turns one certificate into a StrictView and judges that view by its place in a chain.
 * StrictViewOf takes version, names and basic constraints from OpenSSL's parse and the other
 * extensions from their raw bytes, and stops with a reason at the first thing it cannot read.
 * Breach then applies AuthorityRule, StrictRule and a last check on empty key usage, and returns
 * the first clause broken. The clauses are sentence fragments, which the caller puts after the
 * certificate's name.
 */
#include "internal/adapter/probe/strict_view.hpp"

#include <algorithm>
#include <memory>

#include <openssl/x509v3.h>

#include "internal/adapter/probe/names.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/name.hpp"

namespace vantrel::adapter::probe {

const base::Error ErrUnread = base::Error::New("not the DER this program reads");

namespace {

// Bit 0x20, which marks a constructed element, is ignored, so 0x80 and 0xA0 both match number 0.
bool ContextTag(std::uint8_t tag, int number) { return (tag & 0xC0) == 0x80 && (tag & 0x1F) == number; }

bool SameBytes(der::Bytes a, der::Bytes b) { return std::ranges::equal(a, b); }

std::string NameText(der::Bytes name) {
  auto text = tool::certfacts::Name(name);
  return text ? *text : der::Hex(name);
}

// Basic constraints as OpenSSL decoded them: cA and whether a path length
// stands beside it.
void ReadConstraints(X509* cert, StrictView& v) {
  // Null comes back for an absent extension and for one that does not decode. The flags then stay
  // false, while ReadExtension still records that the extension is present, so a malformed one
  // reads as not an authority.
  auto* bc = static_cast<BASIC_CONSTRAINTS*>(X509_get_ext_d2i(cert, NID_basic_constraints, nullptr, nullptr));
  if (bc == nullptr) return;
  v.authority = bc->ca != 0;
  v.pathLength = bc->pathlen != nullptr;
  BASIC_CONSTRAINTS_free(bc);
}

std::string Unreadable(const std::string& oid) {
  return "carries the extension " + oid + " in a form this program could not read";
}

// One extension into the view; a clause when it stops the reading.
std::string ReadExtension(X509_EXTENSION* ext, StrictView& v) {
  char oidText[128];
  // The final 1 asks for dotted numbers even where OpenSSL knows a name, since the comparisons
  // below are on dotted text.
  if (OBJ_obj2txt(oidText, sizeof oidText, X509_EXTENSION_get_object(ext), 1) <= 0) return "";
  const std::string oid = oidText;
  const bool critical = X509_EXTENSION_get_critical(ext) != 0;
  const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(ext);
  // A view into memory the extension owns, so it must not outlive the certificate.
  const der::Bytes value(ASN1_STRING_get0_data(data), static_cast<std::size_t>(ASN1_STRING_length(data)));
  if (oid == "2.5.29.19") {
    v.constraints = true;
    v.constraintsCritical = critical;
  } else if (oid == "2.5.29.15") {
    auto bits = BitsOf(value);
    if (!bits) return Unreadable(oid);
    v.keyUsage = true;
    v.usage = *bits;
  } else if (oid == "2.16.840.1.113730.1.1") {
    auto bits = BitsOf(value);
    if (!bits) return Unreadable(oid);
    v.netscapeCA = (*bits & kNetscapeAnyCA) != 0;
  } else if (oid == "2.5.29.17") {
    auto names = NamesIn(value);
    if (!names) return Unreadable(oid);
    v.altNamesCritical = critical;
    v.altNames = *names;
  } else if (oid == "2.5.29.35") {
    auto keyID = KeyIDIn(value);
    if (!keyID) return Unreadable(oid);
    v.keyID = *keyID;
  } else if (oid == "2.5.29.14") {
    v.subjectKeyID = true;
  } else if (oid == "1.3.6.1.5.5.7.1.14") {
    return "carries a proxy certificate extension, which OpenSSL reads and this program does not";
  } else if (oid == "1.3.6.1.5.5.7.1.7" || oid == "1.3.6.1.5.5.7.1.8") {
    return "carries an IP address or AS number extension, which OpenSSL reads and this program does not";
  }
  // Extensions not listed above do not stop the reading and leave no mark on the view.
  return "";
}

// Before version 3: whether an extensions field is there at all, and a
// self-naming OpenSSL may see where the raw bytes differ.
std::string ReadEarly(const Der& der, const Names& names, StrictView& v) {
  auto outer = Elements(der);
  // The first element is passed whole, header included, because CarriesExtensions expects a
  // complete SEQUENCE.
  auto extended = outer && !outer->empty() ? CarriesExtensions((*outer)[0].whole) : base::Result<bool>(base::Fail(ErrUnread));
  if (!extended) return "could not be read the way OpenSSL reads a certificate before version 3";
  // v1Root is a byte comparison and must be set before this runs. Names such as CN=Root and
  // CN=ROOT differ in bytes but match here, and the reading stops because the version 1 rule could
  // go either way.
  if (v.version == 1 && !v.v1Root && base::AsciiLower(NameText(names.subject)) == base::AsciiLower(NameText(names.issuer))) {
    return "names itself as its issuer in another spelling, which OpenSSL may read as the same name";
  }
  v.extended = *extended;
  return "";
}

}  // namespace

base::Result<std::vector<der::Element>> Elements(der::Bytes in) {
  auto whole = der::Read(in);
  // The SEQUENCE has to fill the input exactly: 30 00 gives an empty list, while 30 00 00 fails
  // because 2 bytes are read out of 3.
  if (!whole || whole->tag != der::kSequence || whole->whole.size() != in.size()) return base::Fail(ErrUnread);
  std::vector<der::Element> out;
  der::Reader inner(whole->content);
  while (!inner.Done()) {
    auto e = inner.Next();
    if (!e) return base::Fail(ErrUnread);
    out.push_back(*e);
  }
  return out;
}

base::Result<bool> CarriesExtensions(der::Bytes tbs) {
  auto fields = Elements(tbs);
  if (!fields) return base::Fail(fields.error());
  for (const der::Element& e : *fields) {
    // Tag 3 wraps the extensions SEQUENCE, so its content is itself a SEQUENCE for Elements to
    // open.
    if (!ContextTag(e.tag, 3)) continue;
    auto extensions = Elements(e.content);
    if (!extensions) return base::Fail(extensions.error());
    return !extensions->empty();
  }
  return false;
}

base::Result<std::uint16_t> BitsOf(der::Bytes in) {
  auto e = der::Read(in);
  if (!e || e->tag != der::kBitString || e->whole.size() != in.size() || e->content.empty()) {
    return base::Fail(ErrUnread);
  }
  // The first content byte counts unused bits and is dropped. Content 02 04 gives 0x04, the
  // certificate signing bit, and content 07 00 80 gives 0x8000.
  const der::Bytes bits = e->content.subspan(1);
  std::uint16_t out = bits.empty() ? 0 : bits[0];
  if (bits.size() >= 2) out = static_cast<std::uint16_t>(out | bits[1] << 8);
  return out;
}

base::Result<int> NamesIn(der::Bytes in) {
  auto names = Elements(in);
  if (!names) return base::Fail(names.error());
  for (const der::Element& e : *names) {
    if ((e.tag & 0xC0) != 0x80 || (e.tag & 0x1F) > 8) return base::Fail(ErrUnread);
  }
  return static_cast<int>(names->size());
}

base::Result<bool> KeyIDIn(der::Bytes in) {
  auto fields = Elements(in);
  if (!fields) return base::Fail(fields.error());
  // An identifier that gives only the issuer and serial number is readable but names no key, so
  // the answer is false and not an error.
  return std::ranges::any_of(*fields, [](const der::Element& e) { return ContextTag(e.tag, 0); });
}

StrictReading StrictViewOf(const Der& der) {
  StrictReading out;
  StrictView& v = out.view;
  auto cert = Parse(der);
  auto names = NamesOf(der);
  if (!cert || !names) {
    out.reason = "could not be read the way OpenSSL reads a certificate";
    return out;
  }
  X509* c = cert->get();
  // X509_get_version counts from zero, so version 3 is stored as 2.
  v.version = static_cast<int>(X509_get_version(c)) + 1;
  ReadConstraints(c, v);
  v.emptySubject = X509_NAME_entry_count(X509_get_subject_name(c)) == 0;
  v.emptyIssuer = X509_NAME_entry_count(X509_get_issuer_name(c)) == 0;
  v.v1Root = v.version == 1 && SameBytes(names->subject, names->issuer);
  if (v.Early()) {
    out.reason = ReadEarly(der, *names, v);
    if (!out.reason.empty()) return out;
  }
  for (int i = 0; i < X509_get_ext_count(c); ++i) {
    out.reason = ReadExtension(X509_get_ext(c, i), v);
    if (!out.reason.empty()) return out;
  }
  return out;
}

std::string AuthorityRule(const StrictView& v, std::size_t i) {
  // An absent key usage forbids nothing; only one that is present without the signing bit does.
  const bool signsNothing = v.keyUsage && (v.usage & kUsageCertSign) == 0;
  if (signsNothing || v.constraints) {
    if (!signsNothing && v.authority) return "";
    // The server's certificate need not be an authority, so neither finding counts against it.
    if (i == 0) return "";
    return signsNothing ? "has a key usage that does not allow signing certificates"
                        : "has basic constraints saying it is not a certificate authority";
  }
  if (v.v1Root) return "is a version 1 certificate naming itself as its issuer, with no basic constraints";
  // Key usage is known to allow signing at this point, because any other kind was answered in the
  // branch above.
  if (v.keyUsage) return "allows signing certificates in its key usage and has no basic constraints extension";
  if (v.netscapeCA) return "is marked a certificate authority only by a Netscape certificate type";
  return i == 0 ? "" : "has no basic constraints extension";
}

std::string StrictRule(const StrictView& v, std::size_t i, std::size_t n) {
  // A certificate alone in its chain is held to none of these rules, only to the other checks in
  // Breach.
  if (n < 2) return "";
  const bool signsCertificates = (v.usage & kUsageCertSign) != 0;
  if (v.pathLength && !v.authority) return "limits the length of the path below it without being a certificate authority";
  if (v.pathLength && !signsCertificates) {
    return "limits the length of the path below it without a key usage that allows signing certificates";
  }
  if (v.authority && !v.constraintsCritical) return "is a certificate authority whose basic constraints are not marked critical";
  if (v.authority && !v.keyUsage) return "is a certificate authority with no key usage extension";
  if (!v.authority && signsCertificates) return "is not a certificate authority and still allows signing certificates in its key usage";
  if (v.emptyIssuer) return "has an empty issuer name";
  // With altNames at -1 nothing else names the holder. The next rule therefore sees only
  // certificates that do have the extension.
  if (v.emptySubject && (v.authority || (v.usage & kUsageCRLSign) != 0 || v.altNames == -1)) return "has an empty subject name";
  if (v.emptySubject && !v.altNamesCritical) {
    return "has an empty subject name and does not mark its subject alternative name critical";
  }
  if (v.altNames == 0) return "has a subject alternative name extension with no name in it";
  // The last certificate is exempt, as nothing above it in the chain needs to be identified.
  if (v.version == 3 && i + 1 < n && !v.keyID) return "does not name the key that signed it (no authority key identifier)";
  if (v.version == 3 && v.authority && !v.subjectKeyID) return "is a certificate authority with no subject key identifier";
  return "";
}

std::string Breach(const StrictView& v, std::size_t i, std::size_t n) {
  if (std::string clause = AuthorityRule(v, i); !clause.empty()) return clause;
  if (std::string clause = StrictRule(v, i, n); !clause.empty()) return clause;
  // Can only fire at position 0: higher up, AuthorityRule has already refused a key usage without
  // the signing bit.
  if (v.keyUsage && v.usage == 0) return "has a key usage extension with no usage in it";
  return "";
}

std::string CertificateName(const Der& certificate) {
  auto names = NamesOf(certificate);
  if (!names) return "that could not be read";
  auto empty = [](der::Bytes name) {
    auto rdns = Elements(name);
    // A name that cannot be split into elements counts as not empty, so its text or hex is shown
    // and not passed over.
    return rdns && rdns->empty();
  };
  if (!empty(names->subject)) return NameText(names->subject);
  if (empty(names->issuer)) return "with neither a subject nor an issuer";
  return "issued by " + NameText(names->issuer);
}

}  // namespace vantrel::adapter::probe
