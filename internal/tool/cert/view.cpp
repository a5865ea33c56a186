/*
 * Turns the judged state into the blocks a user reads: one for the input as a whole, then one for
 * each entry in input order. The block functions append label, value, note and status to a shared
 * list of fields, so the order of the calls is the order of the rows. Statuses come from the same
 * rules and checks that make up the report, which keeps the marks and the checks from disagreeing.
 * Rows for optional parts of a certificate are left out when there is nothing to show.
 */
#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/public_key.hpp"
#include "internal/tool/certfacts/usage.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

using core::status::Status;

// Any form other than the three tested is worded as x5c, so a new form needs its own line here.
std::string formWords(const std::string& form) {
  if (form == "pem") return "PEM";
  if (form == "base64") return "base64 of one certificate";
  if (form == "der") return "DER, one certificate";
  return "x5c, a JSON array of base64";
}

// Needs a path of at least one number, as front() is taken unchecked. A path of 1, 2, 3 that ends
// in self_signed reads: 1, issued by 2, issued by 3, which issued itself.
std::string pathWords(const Chain& c) {
  std::string out = std::to_string(c.Path.front());
  for (std::size_t i = 1; i < c.Path.size(); ++i) out += fmt::format(", issued by {}", c.Path[i]);
  return out +
         (c.End == "self_signed" ? ", which issued itself" : ", whose issuer is not in the input");
}

// Groups are parted by semicolons because numbers already uses words within one: 1 and 3; 2 and 4.
std::string duplicateWords(const std::vector<std::vector<int>>& groups) {
  std::vector<std::string> words;
  for (const auto& group : groups) words.push_back(numbers(group));
  return fmt::format("{}", fmt::join(words, "; "));
}

// A missing MaxPathLen and one of 0 are opposites, no limit and no authority below, so the absent
// case must be tested before the value is read.
std::string authorityWords(const certfacts::Certificate& c) {
  if (!c.IsCA) return "no";
  if (!c.MaxPathLen) return "yes - may issue certificates, with no limit on authorities below it";
  if (*c.MaxPathLen == 0) return "yes - may issue certificates, but no authority below it";
  return fmt::format("yes - may issue certificates, with at most {} below it",
                     *c.MaxPathLen == 1 ? std::string("1 authority")
                                        : fmt::format("{} authorities", *c.MaxPathLen));
}

std::string joined(const std::vector<std::string>& list) {
  return fmt::format("{}", fmt::join(list, ", "));
}

// A status mark only where a rule found something.
Status mark(const verdict& v) { return v.status == Status::Pass ? Status{} : v.status; }

// X.509 uses this last second of the year 9999 for a certificate without a well-defined end; a
// distance of thousands of years would tell the reader nothing.
bool noEnd(const base::Instant& end) {
  return end.Equal(base::Instant::FromCivil(9999, 12, 31, 23, 59, 59));
}

spec::Block inputBlock(const judged& j) {
  spec::Block b{.Kind = spec::BlockKind::Fields, .Title = "Input"};
  const auto count = j.in.entries.size();
  b.Fields.push_back(
      {"Read as", fmt::format("{} - {}", formWords(j.in.form),
                              prose::Plural(static_cast<std::int64_t>(count), "certificate"))});
  // The status goes in without mark, so a good chain shows PASS here, while rows that use mark
  // show nothing for a pass.
  b.Fields.push_back({"Chain", pathWords(j.chain), "", j.chain.chainCheck().Status});
  // Certificates off the path are not always a fault. When unrelatedCheck has a finding its status
  // marks the row; when it has none, as for an input that starts with a root and goes on with
  // others, a note says how they were read.
  if (!j.chain.Outside.empty()) {
    spec::Field outside{"Outside the chain", prose::Upper(certificates(j.chain.Outside))};
    if (auto unrelated = j.chain.unrelatedCheck()) {
      outside.Status = unrelated->Status;
    } else {
      outside.Note = "read as a set of authorities";
    }
    b.Fields.push_back(std::move(outside));
  }
  if (auto duplicates = j.chain.duplicateCheck()) {
    b.Fields.push_back({"Given twice", duplicateWords(j.chain.Duplicates), "", duplicates->Status});
  }
  // These are block numbers of the PEM input, which count skipped blocks too and so can differ
  // from the certificate numbers used elsewhere in the view.
  std::vector<std::string> skipped;
  for (const derinput::Skipped& s : j.in.skipped) {
    skipped.push_back(fmt::format("block {}, {}", s.Block, derinput::KindOf(s.Type)));
  }
  if (!skipped.empty())
    b.Fields.push_back({"Not read", fmt::format("{}", fmt::join(skipped, "; "))});
  return b;
}

void addDates(const judged& j, const entry& e, std::vector<spec::Field>& fields) {
  const certfacts::Certificate& c = *e.cert;
  const verdict validity = j.validityOf(e);
  // There is one verdict for two rows. Before NotBefore it belongs to the start date, otherwise to
  // the end date, so an expired certificate is marked at Valid until and never at both.
  const bool early = j.now.Before(c.NotBefore);
  fields.push_back({"Valid from", prose::Clock(c.NotBefore), prose::Distance(j.now, c.NotBefore),
                    early ? mark(validity) : Status{}});
  fields.push_back({"Valid until", prose::Clock(c.NotAfter),
                    noEnd(c.NotAfter) ? "no end date (RFC 5280 section 4.1.2.5)"
                                      : prose::Distance(j.now, c.NotAfter),
                    early ? Status{} : mark(validity)});
}

void addIdentity(const judged& j, const entry& e, std::vector<spec::Field>& fields) {
  const certfacts::Certificate& c = *e.cert;
  fields.push_back({"Subject", c.Subject.empty() ? "none" : c.Subject});
  fields.push_back({"Issuer", c.Issuer, e.selfSigned ? "itself - self-signed" : ""});
  const auto names = j.namesOf(e);
  // The row appears when there are host names or when the names rule applies. A server certificate
  // without any thus shows none with a warning, while an authority or a client certificate without
  // any has no such row.
  if (!c.DNSNames.empty() || names) {
    const std::string dns = joined(c.DNSNames);
    fields.push_back(
        {"Host names", dns.empty() ? "none" : dns, "", names ? mark(*names) : Status{}});
  }
  std::vector<std::string> ips;
  for (const base::IP& ip : c.IPAddresses) ips.push_back(base::IPText(ip));
  if (!ips.empty()) fields.push_back({"Addresses", joined(ips)});
  if (!c.EmailAddresses.empty()) fields.push_back({"E-mail", joined(c.EmailAddresses)});
  if (!c.URIs.empty()) fields.push_back({"URIs", joined(c.URIs)});
}

void addKey(const entry& e, std::vector<spec::Field>& fields) {
  const certfacts::Certificate& c = *e.cert;
  fields.push_back({"Key", certfacts::Words(c.Key), "", mark(keyOf(e))});
  fields.push_back({"Signature", c.SignatureAlgorithm, "", mark(signatureOf(e))});
  fields.push_back({"Authority", authorityWords(c)});
  fields.push_back({"Serial number", serialHex(c)});
  // Zero means that no usage bit is set, and the row is dropped instead of shown empty.
  if (c.KeyUsage != 0) fields.push_back({"Key usage", joined(certfacts::KeyUsages(c.KeyUsage))});
  const auto purposes = certfacts::ExtendedKeyUsages(c.ExtendedKeyUsage);
  if (!purposes.empty()) fields.push_back({"Extended key usage", joined(purposes)});
}

void addFingerprints(const entry& e, std::vector<spec::Field>& fields) {
  const certfacts::Certificate& c = *e.cert;
  // The two fingerprints cover the whole certificate and change with each reissue. The pin covers
  // just the public key information, so it stays the same when a certificate is renewed with the
  // same key.
  fields.push_back({"SHA-256", certfacts::FingerprintSHA256(c.Raw)});
  fields.push_back({"SHA-1", certfacts::FingerprintSHA1(c.Raw), "the thumbprint Windows shows"});
  fields.push_back(
      {"SPKI pin", certfacts::SPKIPin(c.RawSubjectPublicKeyInfo), "SHA-256, for pinning"});
}

void addPlaces(const entry& e, std::vector<spec::Field>& fields) {
  const certfacts::Certificate& c = *e.cert;
  // The key IDs are optional values, tested for presence before they are dereferenced; the lists
  // below are tested for being empty.
  if (c.SubjectKeyID) fields.push_back({"Subject key ID", certfacts::der::Hex(*c.SubjectKeyID)});
  if (c.AuthorityKeyID)
    fields.push_back({"Authority key ID", certfacts::der::Hex(*c.AuthorityKeyID)});
  if (!c.IssuingCertificateURLs.empty())
    fields.push_back({"Issuer's certificate", joined(c.IssuingCertificateURLs)});
  if (!c.OCSPServers.empty()) fields.push_back({"OCSP", joined(c.OCSPServers)});
  if (!c.CRLDistributionPoints.empty()) fields.push_back({"CRL", joined(c.CRLDistributionPoints)});
}

spec::Block certificateBlock(const judged& j, const entry& e) {
  spec::Block b{.Kind = spec::BlockKind::Fields, .Title = fmt::format("Certificate {}", e.number)};
  // Must come before the calls below, all of which dereference e.cert. An entry that could not be
  // read still gets its block, with the reason as its one row.
  if (!e.cert) {
    b.Fields.push_back({"Read", "no - " + prose::LibraryWords(e.err), "", Status::Unknown});
    return b;
  }
  addIdentity(j, e, b.Fields);
  addDates(j, e, b.Fields);
  addKey(e, b.Fields);
  addFingerprints(e, b.Fields);
  addPlaces(e, b.Fields);
  return b;
}

}  // namespace

std::vector<spec::Block> judged::view() const {
  std::vector<spec::Block> blocks{inputBlock(*this)};
  // Walks all entries, not just the readable ones, so block n of the result is certificate n and
  // block 0 is the input. The entries are passed by reference because namesOf compares their
  // addresses.
  for (const entry& e : in.entries) blocks.push_back(certificateBlock(*this, e));
  return blocks;
}

}  // namespace vantrel::tool::cert
