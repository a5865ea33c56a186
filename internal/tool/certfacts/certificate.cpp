/*
 * Turns one DER certificate into a Certificate by reading the same bytes twice. The der reader
 * first slices out the parts that must stay exactly as signed, and refuses input of the wrong
 * shape before OpenSSL decodes it. OpenSSL then supplies the validity dates and the extensions,
 * while the names, serial number and key come from the slices. ParseCertificate drives both passes
 * and ends with a row of extension readers that share one signature, one X509 and one output. The
 * first refusal stops the parse, so a half-filled Certificate never reaches the caller.
 */
#include "internal/tool/certfacts/certificate.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <string_view>

#include <fmt/format.h>
#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include "internal/tool/certfacts/alt_names.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/name.hpp"
#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/certfacts/shape.hpp"
#include "internal/tool/certfacts/signature.hpp"

namespace vantrel::tool::certfacts {
namespace {

// The parts of the DER this reader takes byte for byte.
struct CertificateLayout {
  // These are views into the caller's input and last only as long as it does. The serial is the
  // INTEGER's content alone; the other three keep their tag and length.
  der::Bytes serial, issuer, subject, spki;
};

// Takes the elements in the fixed order X.509 gives them, checking tags but not what most of them
// hold. What follows the key info, and the outer signature bits, is left for OpenSSL to judge.
base::Result<CertificateLayout> ReadCertificateLayout(der::Bytes in) {
  auto outer = der::Read(in);
  if (!outer || outer->tag != der::kSequence) return base::Fail(NotShapedAs(in, "certificate"));
  // der::Read stops after the first element and accepts whatever follows, so trailing bytes show
  // up only in this comparison. The element is a prefix of the input, so the subtraction cannot
  // wrap.
  if (outer->whole.size() != in.size()) {
    const std::size_t extra = in.size() - outer->whole.size();
    return base::Fail(Refuse(extra == 1 ? std::string("a byte follows the certificate's DER")
                                        : fmt::format("{} bytes follow the certificate's DER", extra)));
  }
  der::Reader fields(outer->content);
  auto tbs = fields.NextIf(der::kSequence);
  auto outer_algorithm = fields.NextIf(der::kSequence);
  if (!tbs || !outer_algorithm) return base::Fail(NotShapedAs(in, "certificate"));
  der::Reader signed_fields(tbs->content);
  signed_fields.NextIf(der::Context(0));  // the version, when not v1
  // A failed NextIf does not move the reader, so the steps can run on and be checked together
  // below.
  auto serial = signed_fields.NextIf(der::kInteger);
  auto algorithm = signed_fields.NextIf(der::kSequence);
  auto issuer = signed_fields.NextIf(der::kSequence);
  auto validity = signed_fields.NextIf(der::kSequence);
  auto subject = signed_fields.NextIf(der::kSequence);
  auto spki = signed_fields.NextIf(der::kSequence);
  if (!serial || !algorithm || !issuer || !validity || !subject || !spki) {
    return base::Fail(NotShapedAs(in, "certificate"));
  }
  // Comparing whole elements covers the parameters as well as the OID. The outer copy lies outside
  // the signed bytes, so this ties it to what was signed.
  if (!std::ranges::equal(algorithm->whole, outer_algorithm->whole)) {
    return base::Fail(Refuse("its signed and outer signature algorithms differ"));
  }
  return CertificateLayout{serial->content, issuer->whole, subject->whole, spki->whole};
}

// A null time has to be caught first, because ASN1_TIME_to_tm fills in the current time for it.
// Years in std::tm count from 1900 and months from 0, so December 2026 arrives as 126 and 11.
base::Result<base::Instant> Time(const ASN1_TIME* time, std::string_view which) {
  std::tm fields{};
  if (time == nullptr || ASN1_TIME_to_tm(time, &fields) != 1) {
    return base::Fail(Refuse(fmt::format("its {} date cannot be read", which)));
  }
  return base::Instant::FromCivil(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                  fields.tm_hour, fields.tm_min, fields.tm_sec);
}

std::string Dotted(const ASN1_OBJECT* object) {
  // The final 1 asks for digits even when OpenSSL knows a name for the OID, which keeps the text
  // comparable with dotted constants.
  std::array<char, 128> text{};
  OBJ_obj2txt(text.data(), static_cast<int>(text.size()), object, 1);
  return text.data();
}

base::Error ListExtensions(X509* x509, Certificate& out) {
  for (int i = 0; i < X509_get_ext_count(x509); ++i) {
    std::string oid = Dotted(X509_EXTENSION_get_object(X509_get_ext(x509, i)));
    if (std::ranges::find(out.Extensions, oid) != out.Extensions.end()) {
      return Refuse(fmt::format("it carries the extension {} twice", oid));
    }
    out.Extensions.push_back(std::move(oid));
  }
  return {};
}

// An extension decoded by OpenSSL; null when the certificate has none.
template <class T, auto Free>
base::Result<Owned<T, Free>> DecodedExtension(X509* x509, int nid, std::string_view what) {
  // OpenSSL sets this to 0 or 1 when it finds the extension, -1 when there is none and -2 when it
  // occurs more than once. Null with 0 or 1 therefore means present but undecodable, and null with
  // a negative value passes as absent. T must be the type OpenSSL decodes this nid into, since the
  // cast from void* checks nothing.
  int critical = 0;
  Owned<T, Free> value(static_cast<T*>(X509_get_ext_d2i(x509, nid, &critical, nullptr)));
  if (!value && critical >= 0) {
    TakeOpenSSLError();
    return base::Fail(Refuse(fmt::format("its {} extension cannot be read", what)));
  }
  return value;
}

std::string Text(const ASN1_STRING* text) {
  // The explicit length keeps embedded zero bytes instead of ending the text at the first one.
  return {reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)),
          static_cast<std::size_t>(ASN1_STRING_length(text))};
}

base::Error ReadAltNames(X509* x509, Certificate& out) {
  const int at = X509_get_ext_by_NID(x509, NID_subject_alt_name, -1);
  if (at < 0) return {};
  // The undecoded extension value goes to AltNamesOf, so a refusal here carries that function's
  // own error rather than DecodedExtension's.
  const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(x509, at));
  auto names = AltNamesOf({ASN1_STRING_get0_data(value), static_cast<std::size_t>(ASN1_STRING_length(value))});
  if (!names) return names.error();
  out.DNSNames = std::move(names->DNSNames);
  out.EmailAddresses = std::move(names->EmailAddresses);
  out.URIs = std::move(names->URIs);
  out.IPAddresses = std::move(names->IPAddresses);
  return {};
}

base::Error ReadUsages(X509* x509, Certificate& out) {
  auto usage = DecodedExtension<ASN1_BIT_STRING, ASN1_BIT_STRING_free>(x509, NID_key_usage, "key usage");
  if (!usage) return usage.error();
  // Testing the pointer in the loop condition makes an absent extension run zero rounds and leave
  // KeyUsage at 0. ASN.1 bit n becomes 1 << n: digitalSignature (0) and keyAgreement (4) give 1 |
  // 16 = 17. Bits past the end of the string read as 0.
  for (int bit = 0; *usage && bit < static_cast<int>(keyUsageNames.size()); ++bit) {
    if (ASN1_BIT_STRING_get_bit(usage->get(), bit)) out.KeyUsage |= KeyUsageBits(1u << bit);
  }
  auto extended = DecodedExtension<EXTENDED_KEY_USAGE, EXTENDED_KEY_USAGE_free>(x509, NID_ext_key_usage, "extended key usage");
  if (!extended) return extended.error();
  std::vector<std::string> oids;
  for (int i = 0; *extended && i < sk_ASN1_OBJECT_num(extended->get()); ++i) {
    oids.push_back(Dotted(sk_ASN1_OBJECT_value(extended->get(), i)));
  }
  out.ExtendedKeyUsage = ExtKeyUsagesOf(oids);
  return {};
}

base::Error ReadConstraints(X509* x509, Certificate& out) {
  auto constraints = DecodedExtension<BASIC_CONSTRAINTS, BASIC_CONSTRAINTS_free>(x509, NID_basic_constraints, "basic constraints");
  if (!constraints) return constraints.error();
  if (!*constraints) return {};
  out.IsCA = (*constraints)->ca != 0;
  std::int64_t length = 0;
  // A missing path length leaves MaxPathLen unset, which differs from a limit of 0. A number too
  // large for 64 bits is refused, not cut down.
  if ((*constraints)->pathlen != nullptr) {
    if (ASN1_INTEGER_get_int64(&length, (*constraints)->pathlen) != 1) {
      TakeOpenSSLError();
      return Refuse("its basic constraints extension cannot be read");
    }
    out.MaxPathLen = length;
  }
  return {};
}

std::vector<std::uint8_t> Octets(const ASN1_OCTET_STRING* octets) {
  const unsigned char* data = ASN1_STRING_get0_data(octets);
  return {data, data + ASN1_STRING_length(octets)};
}

base::Error ReadKeyIDs(X509* x509, Certificate& out) {
  auto subject = DecodedExtension<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>(x509, NID_subject_key_identifier, "subject key identifier");
  if (!subject) return subject.error();
  if (*subject) out.SubjectKeyID = Octets(subject->get());
  auto authority = DecodedExtension<AUTHORITY_KEYID, AUTHORITY_KEYID_free>(x509, NID_authority_key_identifier, "authority key identifier");
  if (!authority) return authority.error();
  if (*authority && (*authority)->keyid != nullptr) out.AuthorityKeyID = Octets((*authority)->keyid);
  return {};
}

// The URI of a general name; other kinds of name are not addresses here.
std::optional<std::string> URI(const GENERAL_NAME* name) {
  // GENERAL_NAME holds a union selected by type, so the URI member may be read only after this
  // check.
  if (name->type != GEN_URI) return std::nullopt;
  return Text(name->d.uniformResourceIdentifier);
}

base::Error ReadAccess(X509* x509, Certificate& out) {
  auto access = DecodedExtension<AUTHORITY_INFO_ACCESS, AUTHORITY_INFO_ACCESS_free>(x509, NID_info_access, "authority information access");
  if (!access) return access.error();
  for (int i = 0; *access && i < sk_ACCESS_DESCRIPTION_num(access->get()); ++i) {
    const ACCESS_DESCRIPTION* place = sk_ACCESS_DESCRIPTION_value(access->get(), i);
    auto uri = URI(place->location);
    if (!uri) continue;
    // Both lists keep certificate order; a URI under another access method is dropped without
    // refusing the certificate.
    switch (OBJ_obj2nid(place->method)) {
      case NID_ad_OCSP:
        out.OCSPServers.push_back(std::move(*uri));
        break;
      case NID_ad_ca_issuers:
        out.IssuingCertificateURLs.push_back(std::move(*uri));
        break;
      default:
        break;
    }
  }
  return {};
}

base::Error ReadCRLs(X509* x509, Certificate& out) {
  auto points = DecodedExtension<CRL_DIST_POINTS, CRL_DIST_POINTS_free>(x509, NID_crl_distribution_points, "CRL distribution points");
  if (!points) return points.error();
  for (int i = 0; *points && i < sk_DIST_POINT_num(points->get()); ++i) {
    // The name is optional in a distribution point, hence the null check. Type 0 is the full name,
    // and only then does the union hold the fullname list read below. One point may add several
    // URIs.
    const DIST_POINT_NAME* name = sk_DIST_POINT_value(points->get(), i)->distpoint;
    // A name relative to the issuer is no address.
    if (name == nullptr || name->type != 0) continue;
    for (int j = 0; j < sk_GENERAL_NAME_num(name->name.fullname); ++j) {
      if (auto uri = URI(sk_GENERAL_NAME_value(name->name.fullname, j))) out.CRLDistributionPoints.push_back(std::move(*uri));
    }
  }
  return {};
}

base::Result<X509Ptr> OpenSSLCertificate(der::Bytes in) {
  StartOpenSSL();
  // d2i_X509 moves the pointer it is given past what it consumed, so it gets a copy, whose final
  // position shows whether the whole input was used.
  const unsigned char* p = in.data();
  X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(in.size())));
  if (!x509 || p != in.data() + in.size()) {
    return base::Fail(Refuse(fmt::format("OpenSSL cannot read it ({})", TakeOpenSSLError())));
  }
  return x509;
}

}  // namespace

base::Result<Certificate> ParseCertificate(std::span<const std::uint8_t> der) {
  auto layout = ReadCertificateLayout(der);
  if (!layout) return base::Fail(layout.error());
  auto x509 = OpenSSLCertificate(der);
  if (!x509) return base::Fail(x509.error());
  Certificate out;
  // Copies are needed because the layout's spans point into the caller's bytes, which need not
  // outlive the result.
  out.Raw = der::Copy(der);
  out.RawIssuer = der::Copy(layout->issuer);
  out.RawSubject = der::Copy(layout->subject);
  out.RawSubjectPublicKeyInfo = der::Copy(layout->spki);
  out.SerialNumber = der::Magnitude(layout->serial);
  auto issuer = Name(layout->issuer);
  auto subject = Name(layout->subject);
  // Both names are read before either is checked; when both fail, the issuer is the one reported.
  if (!issuer || !subject) return base::Fail(Refuse(fmt::format("its {} name is not DER", issuer ? "subject" : "issuer")));
  out.Issuer = *issuer;
  out.Subject = *subject;
  auto not_before = Time(X509_get0_notBefore(x509->get()), "start");
  auto not_after = Time(X509_get0_notAfter(x509->get()), "end");
  if (!not_before) return base::Fail(not_before.error());
  if (!not_after) return base::Fail(not_after.error());
  out.NotBefore = *not_before;
  out.NotAfter = *not_after;
  out.Decoded = DecodedKey(layout->spki);
  auto key = Key(out.Decoded);
  if (!key) return base::Fail(key.error());
  out.Key = *key;
  out.SignatureAlgorithm = SignatureAlgorithm(der);
  // ListExtensions belongs in front: DecodedExtension takes a repeated extension for an absent
  // one, so the repeat has to be refused here first. An Error returned as {} tests false and lets
  // the loop go on.
  for (auto read : {ListExtensions, ReadAltNames, ReadUsages, ReadConstraints, ReadKeyIDs, ReadAccess, ReadCRLs}) {
    if (base::Error refused = read(x509->get(), out)) return base::Fail(refused);
  }
  return out;
}

bool HasSubjectAltName(const Certificate& certificate) {
  // Searching the OID list rather than the name lists makes the answer independent of which kinds
  // of name the extension holds.
  return std::ranges::find(certificate.Extensions, oidSubjectAltName) != certificate.Extensions.end();
}

}  // namespace vantrel::tool::certfacts
