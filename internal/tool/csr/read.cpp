/*
 * Turns raw input into a parsed PKCS #10 request. read passes the text to derinput with the kind
 * from requests, keeps the first object found and parses it. When parsing fails, unreadable
 * chooses the refusal that fits the bytes, using isSignedMessage and the certificate parser, so
 * that a CMS message or a bare certificate is named as what it is.
 */
#include <fmt/format.h>

#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/csr/judged.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::csr {
namespace {

const derinput::Kind& requests() {
  static const derinput::Kind kind{
      .Thing = "certificate request",
      .Header = "-----BEGIN CERTIFICATE REQUEST-----",
      .Reads = [](int, const certfacts::PEMBlock& block) -> std::optional<derinput::Taken> {
        // Both labels count as a request; a block with another label yields nothing, which makes
        // derinput skip it.
        if (block.Type != "CERTIFICATE REQUEST" && block.Type != "NEW CERTIFICATE REQUEST") return std::nullopt;
        return derinput::Taken{block.Bytes, ""};
      },
      .Bare = nullptr,
  };
  return kind;
}

base::Error unreadable(const base::Error& err, const input& in) {
  // Tested first and for every form, because the later refusals would describe a CMS message only
  // as something the library cannot read.
  if (isSignedMessage(in.der)) {
    return derinput::Refuse(
        "The input is a CMS (PKCS #7) signed message, not a PKCS #10 certificate request. certreq writes such a message for RequestType = CMC or PKCS7, and a PKCS #10 request for RequestType = PKCS10.");
  }
  // A PEM block got here by its request label, so only input without a label is tried as a
  // certificate.
  if (in.form != "pem" && certfacts::ParseCertificate(in.der)) {
    return derinput::Refuse("The input is a certificate, not a certificate request - vantrel tool cert reads it.");
  }
  if (in.form == "der") {
    return derinput::Refuse(fmt::format(
        "The input starts like DER, but is not a certificate request this program's X.509 library can read: {}.",
        prose::LibraryWords(err)));
  }
  if (in.form == "base64") {
    return derinput::Refuse(fmt::format(
        "The input decodes as base64, but not to a certificate request this program's X.509 library can read: {}.",
        prose::LibraryWords(err)));
  }
  return derinput::Refuse(fmt::format(
      "The input holds a certificate request this program's X.509 library cannot read: {}.", prose::LibraryWords(err)));
}

}  // namespace

// ContentInfo ::= SEQUENCE { contentType OID, content [0] EXPLICIT ANY }
bool isSignedMessage(der::Bytes der) {
  auto info = der::Read(der);
  // The outer SEQUENCE must span the whole input; trailing bytes make the two sizes differ and the
  // answer false.
  if (!info || info->tag != der::kSequence || info->whole.size() != der.size()) return false;
  der::Reader fields(info->content);
  auto type = fields.NextIf(der::kOID);
  auto content = fields.Next();
  // type and content are tested first, so neither is dereferenced when a field could not be read.
  return type && content && fields.Done() && der::OIDText(type->content) == "1.2.840.113549.1.7.2" &&
         content->tag == der::Context(0);
}

base::Result<input> read(std::string_view raw) {
  auto read = derinput::Read(requests(), raw);
  if (!read) return base::Fail(read.error());
  // form and der are filled before parsing because unreadable needs both when parsing fails.
  input in{.form = read->Form, .der = read->Objects.front(), .skipped = read->Skipped, .notes = read->Notes};
  if (read->Objects.size() > 1) {
    in.notes.push_back(fmt::format(
        "The input holds {} certificate requests. The first was read - this tool reads one request at a time.",
        read->Objects.size()));
  }
  auto parsed = certfacts::ParseRequest(in.der);
  if (!parsed) return base::Fail(unreadable(parsed.error(), in));
  in.csr = std::move(*parsed);
  return in;
}

}  // namespace vantrel::tool::csr
