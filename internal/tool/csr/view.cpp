/*
 * Lays out a judged request as two blocks of labelled fields, Input and Request. view runs the
 * checks once through byID and hands the statuses to identity, key and asked, whose rows follow
 * one another in the Request block. These turn check ids into row markers through shown and worse,
 * so an id used here must match the one its check reports, or the row goes unmarked.
 */
#include <array>

#include <fmt/format.h>

#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/csr/judged.hpp"

namespace vantrel::tool::csr {
namespace {

using core::status::Status;
using Statuses = std::map<std::string, Status>;

// Names for attribute OIDs only. Extension OIDs have their own table below, and asked picks the
// table by the list an OID came from.
const std::map<std::string, std::string, std::less<>>& attributeNames() {
  static const std::map<std::string, std::string, std::less<>> names{
      {"1.3.6.1.4.1.311.13.2.3", "OS version (Microsoft)"},
      {"1.3.6.1.4.1.311.21.20", "client information (Microsoft)"},
      {"1.3.6.1.4.1.311.13.2.2", "key provider (Microsoft)"},
      {"1.3.6.1.4.1.311.13.2.1", "name-value pairs (Microsoft)"},
      {"1.3.6.1.4.1.311.13.1", "certificate being renewed (Microsoft)"},
      {"1.2.840.113549.1.9.7", "challengePassword"},
      {"1.2.840.113549.1.9.2", "unstructuredName"},
      {"1.2.840.113549.1.9.14", "extensionRequest"},
      {"1.3.6.1.4.1.311.2.1.14", "Microsoft extension request (msExtReq)"},
  };
  return names;
}

const std::map<std::string, std::string, std::less<>>& extensionNames() {
  static const std::map<std::string, std::string, std::less<>> names{
      {"1.2.840.113549.1.9.15", "S/MIME capabilities"},
      {"1.3.6.1.4.1.311.21.7", "certificate template (Microsoft)"},
      {"1.3.6.1.4.1.311.20.2", "certificate template name (Microsoft)"},
      {"2.5.29.17", "subject alternative name"},
      {"2.5.29.15", "key usage"},
      {"2.5.29.37", "extended key usage"},
      {"2.5.29.19", "basic constraints"},
      {"2.5.29.14", "subject key identifier"},
      {"2.5.29.32", "certificate policies"},
  };
  return names;
}

// An OID missing from the table is returned unchanged, so an unknown entry still appears in the
// view as its number.
std::string wordsOr(const std::map<std::string, std::string, std::less<>>& table, const std::string& oid) {
  auto it = table.find(oid);
  return it == table.end() ? oid : it->second;
}

// Every form word other than pem and base64 is told as DER, so a new form needs its own line here.
std::string formWords(std::string_view form) {
  if (form == "pem") return "PEM";
  if (form == "base64") return "base64 of one request";
  return "DER, one request";
}

// The separator matters when the items hold commas themselves: view joins skipped blocks with ";
// ", giving "block 1, a private key; block 3, a certificate".
std::string joined(const std::vector<std::string>& items, std::string_view by = ", ") {
  return fmt::format("{}", fmt::join(items, by));
}

// A check's status beside a field: shown only when it is not PASS.
Status shown(const Statuses& statuses, std::string_view id) {
  // The map has the default comparator, so the id must become a string for the lookup. An id with
  // no check gives the same empty status as a passed one.
  auto it = statuses.find(std::string(id));
  return it == statuses.end() || it->second == Status::Pass ? Status{} : it->second;
}

// Marks a row that two checks speak about. With key_size at PASS and key_type at WARN, shown gives
// an empty x, and the row takes WARN from y; Worst compares the two only when neither is empty. If
// both passed, the row stays unmarked.
Status worse(const Statuses& statuses, std::string_view a, std::string_view b) {
  const Status x = shown(statuses, a);
  const Status y = shown(statuses, b);
  if (x.String().empty()) return y;
  if (y.String().empty()) return x;
  const std::array<Status, 2> both{x, y};
  return core::status::Worst(both);
}

std::vector<spec::Field> identity(const judged& j, const Statuses& s) {
  const certfacts::Request& c = j.in.csr;
  std::vector<spec::Field> out{{"Subject", c.Subject.empty() ? "none" : c.Subject, "", shown(s, "common_name")}};
  // For a TLS request the row appears even without host names, as "none", so that the status of
  // the name checks has a row to stand beside. Otherwise an empty list leaves the row out.
  if (!c.DNSNames.empty() || j.tls) {
    out.push_back({"Host names", c.DNSNames.empty() ? "none" : joined(c.DNSNames), "",
                   worse(s, "subject_alt_name", "names")});
  }
  std::vector<std::string> addresses;
  for (const base::IP& ip : c.IPAddresses) addresses.push_back(base::IPText(ip));
  if (!addresses.empty()) out.push_back({"Addresses", joined(addresses)});
  if (!c.EmailAddresses.empty()) out.push_back({"E-mail", joined(c.EmailAddresses)});
  if (!c.URIs.empty()) out.push_back({"URIs", joined(c.URIs)});
  return out;
}

std::vector<spec::Field> key(const judged& j, const Statuses& s) {
  const certfacts::Request& c = j.in.csr;
  // Every state other than the two named ones reads as "not checked", so a request whose signature
  // was not tested is not presented as verified.
  const char* checked = j.valid == Validity::kVerifies        ? "verified with its own key"
                        : j.valid == Validity::kDoesNotVerify ? "does not verify with its own key"
                                                              : "not checked";
  return {
      {"Key", certfacts::Words(keyOf(c)), "", worse(s, "key_size", "key_type")},
      {"SPKI pin", certfacts::SPKIPin(c.RawSubjectPublicKeyInfo), "SHA-256, the same in the certificate issued"},
      {"Signature", c.SignatureAlgorithm, checked, shown(s, "signature")},
      {"Version", std::to_string(c.Version), "", shown(s, "version")},
  };
}

std::vector<spec::Field> asked(const judged& j, const Statuses& s) {
  std::vector<spec::Field> out;
  // Authority appears only when basic is set; without it the row is left out, which differs from
  // the "asks not to be one" that authorityWords gives for a false isCA.
  if (j.req.basic) out.push_back({"Authority", authorityWords(j.req.isCA, j.req.maxPathLen)});
  if (j.req.keyUsage != 0) out.push_back({"Key usage", joined(certfacts::KeyUsages(j.req.keyUsage))});
  if (auto usages = certfacts::ExtendedKeyUsages(j.req.usages); !usages.empty()) {
    out.push_back({"Extended key usage", joined(usages)});
  }
  std::vector<std::string> extensions;
  for (const certfacts::Extension& e : j.in.csr.Extensions) {
    extensions.push_back(wordsOr(extensionNames(), e.OID) + (e.Critical ? " (critical)" : ""));
  }
  if (!extensions.empty()) out.push_back({"Extensions asked for", joined(extensions)});
  std::vector<std::string> attributes;
  for (const std::string& oid : j.attrs.oids) {
    // For challengePassword only its presence is told. The value stays out of the view, and the
    // status of its check marks the whole Attributes row.
    attributes.push_back(wordsOr(attributeNames(), oid) +
                         (oid == "1.2.840.113549.1.9.7" ? " (present, not shown)" : ""));
  }
  if (!attributes.empty()) out.push_back({"Attributes", joined(attributes), "", shown(s, "challenge_password")});
  return out;
}

}  // namespace

// The path length counts only when is_ca is true. A negative value means no limit, 0 means no
// authority below, and 1 has its own line for the singular: 2 gives "at most 2 authorities below
// it".
std::string authorityWords(bool is_ca, std::int64_t max_path_len) {
  if (!is_ca) return "asks not to be one";
  if (max_path_len < 0) return "asks to be one, with no limit on authorities below it";
  if (max_path_len == 0) return "asks to be one, with no authority below it";
  if (max_path_len == 1) return "asks to be one, with at most 1 authority below it";
  return fmt::format("asks to be one, with at most {} authorities below it", max_path_len);
}

// If two checks share an id, the later one in the list wins.
std::map<std::string, Status> byID(const judged& j) {
  std::map<std::string, Status> out;
  for (const spec::Check& c : checks(j)) out[c.ID] = c.Status;
  return out;
}

std::vector<spec::Block> view(const judged& j) {
  const Statuses statuses = byID(j);
  spec::Block input{.Kind = spec::BlockKind::Fields, .Title = "Input"};
  input.Fields.push_back({"Read as", formWords(j.in.form)});
  std::vector<std::string> skipped;
  for (const derinput::Skipped& s : j.in.skipped) {
    skipped.push_back(fmt::format("block {}, {}", s.Block, derinput::KindOf(s.Type)));
  }
  if (!skipped.empty()) input.Fields.push_back({"Not read", joined(skipped, "; ")});
  spec::Block request{.Kind = spec::BlockKind::Fields, .Title = "Request"};
  // The order of this list is the order of the rows. The three functions must keep the same
  // signature, because the braces need one common pointer type.
  for (auto part : {identity, key, asked}) {
    for (spec::Field& field : part(j, statuses)) request.Fields.push_back(std::move(field));
  }
  return {input, request};
}

}  // namespace vantrel::tool::csr
