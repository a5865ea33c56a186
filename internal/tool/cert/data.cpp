/*
 * Turns the judged input into the JSON record that goes out beside the checks. judged::data()
 * walks the entries once and sends each to one of two lists: parsed certificates are written out
 * in full by describe(), the others as a number and a reason. Both keep their number from the
 * input, which is what the chain record's lists refer to. Members are added in the order in which
 * they are to appear.
 */
#include "internal/base/ip.hpp"
#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/public_key.hpp"
#include "internal/tool/certfacts/signature.hpp"
#include "internal/tool/certfacts/usage.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

using jsontext::Value;

Value texts(const std::vector<std::string>& list) {
  Value out = Value::Array();
  for (const std::string& text : list) out.Push(Value::String(text));
  return out;
}

Value ints(const std::vector<int>& list) {
  Value out = Value::Array();
  for (int n : list) out.Push(Value::Int(n));
  return out;
}

// Converts to UTC first, so the text does not depend on the zone the instant carries.
Value time(const base::Instant& t) { return Value::String(base::FormatRFC3339(t.UTC())); }

// Null says the certificate has no such identifier, which keeps that apart from one that is
// present.
Value hexOrNull(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? Value::String(certfacts::der::Hex(*bytes)) : Value::Null();
}

// Needs an entry whose certificate was parsed, since `cert` is dereferenced unchecked; data()
// tests it before calling. "number" has to stay the first member, because a test replaces the
// first member to compare two copies.
Value describe(const entry& e) {
  const certfacts::Certificate& c = *e.cert;
  std::vector<std::string> ips;
  for (const base::IP& ip : c.IPAddresses) ips.push_back(base::IPText(ip));
  Value out = Value::Object();
  out.Add("number", Value::Int(e.number));
  out.Add("subject", Value::String(c.Subject));
  out.Add("issuer", Value::String(c.Issuer));
  out.Add("serial_number", Value::String(serialHex(c)));
  out.Add("not_before", time(c.NotBefore));
  out.Add("not_after", time(c.NotAfter));
  out.Add("dns_names", texts(c.DNSNames));
  out.Add("ip_addresses", texts(ips));
  out.Add("email_addresses", texts(c.EmailAddresses));
  out.Add("uris", texts(c.URIs));
  out.Add("is_ca", Value::Bool(c.IsCA));
  // The test is for presence, not for value: a limit of 0 is written as 0, and null means an
  // authority without a limit or a certificate that is no authority.
  out.Add("max_path_length", c.IsCA && c.MaxPathLen ? Value::Int(*c.MaxPathLen) : Value::Null());
  out.Add("self_signed", Value::Bool(e.selfSigned));
  out.Add("public_key", certfacts::JSON(c.Key));
  out.Add("signature_algorithm", Value::String(c.SignatureAlgorithm));
  out.Add("key_usage", texts(certfacts::KeyUsages(c.KeyUsage)));
  out.Add("extended_key_usage", texts(certfacts::ExtendedKeyUsages(c.ExtendedKeyUsage)));
  // Both fingerprints cover the whole certificate, while spki_sha256 covers the public key part
  // alone, so a renewed certificate with the same key gets new fingerprints but keeps that value.
  out.Add("fingerprint_sha256", Value::String(certfacts::FingerprintSHA256(c.Raw)));
  out.Add("fingerprint_sha1", Value::String(certfacts::FingerprintSHA1(c.Raw)));
  out.Add("spki_sha256", Value::String(certfacts::SPKIPin(c.RawSubjectPublicKeyInfo)));
  out.Add("subject_key_id", hexOrNull(c.SubjectKeyID));
  out.Add("authority_key_id", hexOrNull(c.AuthorityKeyID));
  out.Add("issuing_certificate_urls", texts(c.IssuingCertificateURLs));
  out.Add("ocsp_servers", texts(c.OCSPServers));
  out.Add("crl_distribution_points", texts(c.CRLDistributionPoints));
  return out;
}

// The numbers in these lists are input positions counted from 1, not indexes into the
// "certificates" list, which leaves out unreadable entries.
Value chainRecord(const Chain& c) {
  Value duplicates = Value::Array();
  for (const auto& group : c.Duplicates) duplicates.Push(ints(group));
  Value out = Value::Object();
  out.Add("path", ints(c.Path));
  out.Add("in_order", Value::Bool(c.InOrder));
  out.Add("end", Value::String(c.End));
  out.Add("outside", ints(c.Outside));
  out.Add("duplicates", std::move(duplicates));
  return out;
}

}  // namespace

// An empty serial stands for zero and is written "00", so the text is not empty for it. Other
// values keep two digits per byte: the single byte 0x0A gives "0a".
std::string serialHex(const certfacts::Certificate& c) {
  return c.SerialNumber.empty() ? "00" : certfacts::der::Hex(c.SerialNumber);
}

Value judged::data() const {
  Value certificates = Value::Array();
  Value unreadable = Value::Array();
  for (const entry& e : in.entries) {
    if (e.cert) {
      certificates.Push(describe(e));
      continue;
    }
    // An unreadable entry still leaves its trace here, so the gap in the certificate numbers can
    // be explained.
    Value record = Value::Object();
    record.Add("number", Value::Int(e.number));
    record.Add("reason", Value::String(prose::LibraryWords(e.err)));
    unreadable.Push(std::move(record));
  }
  Value out = Value::Object();
  out.Add("form", Value::String(in.form));
  out.Add("certificates", std::move(certificates));
  out.Add("unreadable", std::move(unreadable));
  out.Add("chain", chainRecord(chain));
  Value skipped = Value::Array();
  for (const derinput::Skipped& s : in.skipped) {
    skipped.Push(Value::Object({{"block", Value::Int(s.Block)}, {"type", Value::String(s.Type)}}));
  }
  out.Add("skipped", std::move(skipped));
  return out;
}

}  // namespace vantrel::tool::cert
