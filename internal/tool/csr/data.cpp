/*
 * Turns a judged request into the JSON data record that goes with the outcome. It reads only what
 * earlier steps left in judged and decides nothing anew: plain facts come from the parsed request,
 * usages and authority from the decoded extensions, and the signature result from the judging. A
 * value that is unknown or does not apply is written as null, while an empty list stays an empty
 * array.
 */
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/csr/judged.hpp"

namespace vantrel::tool::csr {
namespace {

using jsontext::Value;

Value strings(const std::vector<std::string>& texts) {
  Value list = Value::Array();
  for (const std::string& text : texts) list.Push(Value::String(text));
  return list;
}

// Gives three answers, not two: false means that the signature was checked and did not match, null
// that it was not checked, as for MD5.
Value validity(Validity valid) {
  switch (valid) {
    case Validity::kVerifies:
      return Value::Bool(true);
    case Validity::kDoesNotVerify:
      return Value::Bool(false);
    case Validity::kNotChecked:
      break;
  }
  return Value::Null();
}

Value requestOf(const judged& j) {
  const certfacts::Request& c = j.in.csr;
  std::vector<std::string> addresses;
  for (const base::IP& ip : c.IPAddresses) addresses.push_back(base::IPText(ip));
  Value extensions = Value::Array();
  for (const certfacts::Extension& e : c.Extensions) {
    extensions.Push(Value::Object({{"id", Value::String(e.OID)}, {"critical", Value::Bool(e.Critical)}}));
  }
  Value r = Value::Object();
  r.Add("version", Value::Int(c.Version));
  r.Add("subject", Value::String(c.Subject));
  r.Add("dns_names", strings(c.DNSNames));
  r.Add("ip_addresses", strings(addresses));
  r.Add("email_addresses", strings(c.EmailAddresses));
  r.Add("uris", strings(c.URIs));
  r.Add("public_key", certfacts::JSON(c.Key));
  r.Add("spki_sha256", Value::String(certfacts::SPKIPin(c.RawSubjectPublicKeyInfo)));
  r.Add("signature_algorithm", Value::String(c.SignatureAlgorithm));
  r.Add("signature_valid", validity(j.valid));
  r.Add("key_usage", strings(certfacts::KeyUsages(j.req.keyUsage)));
  r.Add("extended_key_usage", strings(certfacts::ExtendedKeyUsages(j.req.usages)));
  r.Add("is_ca", Value::Bool(j.req.isCA));
  // A limit counts only for an authority, and -1 stands for none given. So 0 is written as 0, and
  // a request that is not for an authority gets null whatever the field holds.
  r.Add("max_path_length", j.req.isCA && j.req.maxPathLen >= 0 ? Value::Int(j.req.maxPathLen) : Value::Null());
  r.Add("extensions", std::move(extensions));
  r.Add("attributes", strings(j.attrs.oids));
  // Whether there is one, never what it says.
  r.Add("challenge_password", j.attrs.readable ? Value::Bool(j.attrs.password) : Value::Null());
  return r;
}

}  // namespace

// Skipped blocks are listed by position and type alone, so nothing of a private key's content
// reaches the record.
Value data(const judged& j) {
  Value skipped = Value::Array();
  for (const derinput::Skipped& s : j.in.skipped) {
    skipped.Push(Value::Object({{"block", Value::Int(s.Block)}, {"type", Value::String(s.Type)}}));
  }
  Value out = Value::Object();
  out.Add("form", Value::String(j.in.form));
  out.Add("request", requestOf(j));
  out.Add("skipped", std::move(skipped));
  return out;
}

}  // namespace vantrel::tool::csr
