/*
 * Judges a decoded certificate request and words the verdicts. judge has to run first: it reads
 * attributes and extensions, decides whether the rules for a TLS server apply, and settles the
 * signature, all into one judged value. checks and notes then work from that value, and the
 * signature verdict is copied from it instead of being computed again. Where the TLS rules do not
 * apply, the checks on names and kind of key are left out and a note says why.
 */
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "internal/tool/certfacts/signature.hpp"
#include "internal/tool/csr/judged.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::csr {
namespace {

using core::status::Status;

constexpr std::array<std::string_view, 3> publicCurves{"P-256", "P-384", "P-521"};
// This tail and the next carry their own leading space and full stop, so the format strings that
// use them add neither.
constexpr std::string_view kNotChecked = " - the signature is not checked.";
constexpr std::string_view kC6 = " (CA/Browser Forum Baseline Requirements 6.1.5).";

std::pair<spec::Check, Validity> signatureCheck(const certfacts::Request& c) {
  const std::string& a = c.SignatureAlgorithm;
  const std::optional<Status> weak = certfacts::WeakSignature(a);
  // The order of the tests matters: an algorithm that is refused outright fails whatever the key,
  // and RSA keys of a size out of range are turned away before CheckSignature is reached.
  if (weak == Status::Fail) {
    return {{"signature", Status::Fail,
             fmt::format("The request is signed with {}, which Go refuses to check (crypto/x509) and Let's Encrypt refuses in a request.",
                         a)},
            Validity::kNotChecked};
  }
  const certfacts::PublicKey& key = c.Key;
  // Unknown rather than Fail, because the signature was not tried; the size itself is a matter for
  // keySizeCheck.
  if (key.Algorithm == "RSA" && key.Bits && *key.Bits < 1024) {
    return {{"signature", Status::Unknown,
             fmt::format("Go does not compute with an RSA key under 1024 bits (crypto/rsa), and the request's has {}{}",
                         *key.Bits, kNotChecked)},
            Validity::kNotChecked};
  }
  // The limit in the text is a literal of its own, so it has to be kept in step with the one
  // Checkable applies.
  if (!certfacts::Checkable(key)) {
    return {{"signature", Status::Unknown,
             fmt::format("The request's RSA key has {} bits, more than the {} this program checks a signature with (OpenSSL's largest){}",
                         key.Bits.value_or(0), 16384, kNotChecked)},
            Validity::kNotChecked};
  }
  switch (certfacts::CheckSignature(c.Raw, c.RawSubjectPublicKeyInfo)) {
    case certfacts::Verification::kUnsupported:
    case certfacts::Verification::kInsecure:
      return {{"signature", Status::Unknown,
               fmt::format("This program's X.509 library does not check a signature made with {} and a key of {}{}", a,
                           certfacts::Words(keyOf(c)), kNotChecked)},
              Validity::kNotChecked};
    case certfacts::Verification::kFailed:
      return {{"signature", Status::Fail,
               "The request's own key does not verify its signature, so the request was changed after it was signed, or is damaged - a request is signed with the key it carries so that it cannot be changed (RFC 2986 section 3), and an authority that checks the signature refuses it."},
              Validity::kDoesNotVerify};
    case certfacts::Verification::kVerified:
      break;
  }
  // Fail has already returned at the top, so what is left here is the milder status. The signature
  // does hold, which is why the validity is kVerifies although the check does not pass.
  if (weak) {
    return {{"signature", *weak,
             fmt::format("The request's own key verifies its signature, but the signature is {} - Let's Encrypt refuses a request signed with SHA-1.",
                         a)},
            Validity::kVerifies};
  }
  return {{"signature", Status::Pass,
           "The request's own key verifies its signature, so the request is as the holder of that key signed it."},
          Validity::kVerifies};
}

spec::Check keySizeCheck(const certfacts::Request& c) {
  const auto [status, bits] = certfacts::RSAKeyStatus(c.Key);
  if (status == Status::Fail) {
    return {"key_size", status,
            fmt::format("The request has an RSA key of {} bits - Go refuses to verify with an RSA key under 1024 bits (crypto/rsa).",
                        bits)};
  }
  if (status == Status::Warn) {
    return {"key_size", status,
            fmt::format("The request has an RSA key of {} bits - a public authority issues no RSA key under 2048 bits (CA/Browser Forum Baseline Requirements 6.1.5).",
                        bits)};
  }
  // Worded so that it is also true of a request whose key is not RSA.
  return {"key_size", Status::Pass, "No RSA key is shorter than 2048 bits."};
}

spec::Check keyTypeCheck(const certfacts::Request& c) {
  const certfacts::PublicKey key = keyOf(c);
  // c.Key is asked and not key, because keyOf may already have turned "unknown" into "unknown
  // (OID)", which would not match.
  if (c.Key.Algorithm == "unknown") {
    return {"key_type", Status::Unknown,
            fmt::format("This program's X.509 library does not read the request's key, {}, so its kind is not judged.",
                        key.Algorithm)};
  }
  if (key.Algorithm == "ECDSA") {
    const std::string curve = key.Curve.value_or("");
    if (std::ranges::find(publicCurves, curve) != publicCurves.end()) {
      return {"key_type", Status::Pass,
              fmt::format("The key is ECDSA on {}, a kind a public authority issues for{}", curve, kC6)};
    }
    return {"key_type", Status::Warn,
            fmt::format("The request's ECDSA key is on {} - a public authority issues an ECDSA key only on P-256, P-384 or P-521{}",
                        curve, kC6)};
  }
  if (key.Algorithm == "RSA") {
    const int bits = key.Bits.value_or(0);
    // 2047 % 8 is 7 and draws the warning, while 2048 passes. A short size such as 1024 passes
    // here too and is left to keySizeCheck; a size that is not known counts as 0 and passes.
    if (bits % 8 != 0) {
      return {"key_type", Status::Warn,
              fmt::format("The request's RSA key has {} bits, not a multiple of 8 - a public authority issues an RSA key only when its size is{}",
                          bits, kC6)};
    }
    return {"key_type", Status::Pass, fmt::format("The key is RSA, a kind a public authority issues for{}", kC6)};
  }
  return {"key_type", Status::Warn,
          fmt::format("The request's key is {} - a public authority issues TLS certificates only for RSA and ECDSA keys{}",
                      certfacts::Words(key), kC6)};
}

spec::Check passwordCheck(const attributes& attrs) {
  // Comes before the password test, so one unreadable attribute makes the answer unknown even when
  // a password was found in another. Without this step a password in an unread attribute would be
  // reported as absent.
  if (!attrs.readable) {
    return {"challenge_password", Status::Unknown,
            "Not every attribute of the request could be read, so whether it carries a challenge password is not known."};
  }
  if (attrs.password) {
    return {"challenge_password", Status::Warn,
            "The request carries a challenge password (RFC 2985 section 5.4.1). It was not read and is not shown here - it travels in the request as written, so anyone who has this file can read it, and the file should not be handed around."};
  }
  return {"challenge_password", Status::Pass, "The request carries no challenge password."};
}

spec::Check versionCheck(std::int64_t version) {
  if (version == 0) {
    return {"version", Status::Pass, "The request's version field is 0, as PKCS #10 defines (RFC 2986 section 4.1)."};
  }
  return {"version", Status::Warn,
          fmt::format("The request's version field is {}, and PKCS #10 defines only 0 (RFC 2986 section 4.1).",
                      version)};
}

}  // namespace

const std::vector<std::string>& checkOrder() {
  // Built once, on first use, so the reference stays good after the call. The list is fixed, while
  // checks leaves out those that do not apply.
  static const std::vector<std::string> order{"signature", "key_size", "key_type", "subject_alt_name",
                                              "names", "common_name", "challenge_password", "private_key",
                                              "version"};
  return order;
}

certfacts::PublicKey keyOf(const certfacts::Request& c) {
  certfacts::PublicKey key = c.Key;
  if (key.Algorithm == "unknown") {
    // The OID is added only when it can be read from the key's own DER; otherwise plain "unknown"
    // stays.
    if (auto oid = certfacts::KeyAlgorithmOID(c.RawSubjectPublicKeyInfo)) key.Algorithm = fmt::format("unknown ({})", *oid);
  }
  return key;
}

// DNS names come first, then the addresses as text; repeats are kept.
std::vector<std::string> hosts(const certfacts::Request& c) {
  std::vector<std::string> out = c.DNSNames;
  for (const base::IP& ip : c.IPAddresses) out.push_back(base::IPText(ip));
  return out;
}

judged judge(input in) {
  judged j{.in = std::move(in)};
  // Bound to the request inside j, since the parameter has been moved from and must not be read
  // any more.
  const certfacts::Request& c = j.in.csr;
  j.attrs = attributesOf(c.RawTBS);
  j.req = requestedOf(c.Extensions);
  // Asking to be an authority outweighs the purposes: with cA true, even serverAuth leaves tls
  // false.
  j.tls = !j.req.isCA && certfacts::ServesTLS(j.req.usages);
  std::tie(j.signature, j.valid) = signatureCheck(c);
  return j;
}

std::vector<spec::Check> checks(const judged& j) {
  std::vector<spec::Check> out{j.signature, keySizeCheck(j.in.csr)};
  if (j.tls) {
    out.push_back(keyTypeCheck(j.in.csr));
    out.push_back(namesCheck(j));
    // An empty result means there is nothing to say, and the check is then missing from the list
    // instead of passing.
    if (auto names = namesSpellingCheck(j)) out.push_back(std::move(*names));
    if (auto common = commonNameCheck(j)) out.push_back(std::move(*common));
  }
  out.push_back(passwordCheck(j.attrs));
  if (auto key = derinput::PrivateKeyCheck(j.in.skipped)) out.push_back(std::move(*key));
  out.push_back(versionCheck(j.in.csr.Version));
  return out;
}

std::vector<std::string> notes(const judged& j) {
  // Notes that came with the input stand ahead of those added here.
  std::vector<std::string> out = j.in.notes;
  if (!j.req.broken.empty()) {
    out.push_back(fmt::format("The request's {} could not be read, so it is taken as not asked for.",
                              prose::List(j.req.broken)));
  }
  if (!j.tls) {
    // A request that asks to be an authority and also leaves out serving TLS is given only the
    // first reason.
    out.push_back(fmt::format(
        "The request {}, so its names and its kind of key are not judged by the rules for a TLS server's certificate.",
        j.req.isCA ? "asks to be an authority" : "asks for purposes that leave out serving TLS"));
  }
  return out;
}

}  // namespace vantrel::tool::csr
