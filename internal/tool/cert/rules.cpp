// The per-certificate rules: each judges one readable certificate, for a
// folded check and for the status marks of its view block.
#include <fmt/format.h>

#include <chrono>

#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/issuance.hpp"
#include "internal/tool/certfacts/signature.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {

using core::status::Status;

// Both ends of the period count as valid: at exactly NotBefore or NotAfter neither failure
// applies. An empty verdict is a pass. The view relies on a failure before NotBefore being about
// the start date and any other finding being about the end date.
verdict judged::validityOf(const entry& e) const {
  const certfacts::Certificate& c = *e.cert;
  if (now.Before(c.NotBefore)) {
    return {Status::Fail, fmt::format("{} is not valid yet - for {} more, until {}", label(e),
                                      prose::Span(now, c.NotBefore), prose::Clock(c.NotBefore))};
  }
  if (now.After(c.NotAfter)) {
    return {Status::Fail, fmt::format("{} expired {} ago, at {}", label(e),
                                      prose::Span(c.NotAfter, now), prose::Clock(c.NotAfter))};
  }
  // Exactly 30 days left still passes; one moment less warns.
  if (c.NotAfter.Sub(now) >= std::chrono::days(30)) return {};
  return {Status::Warn, fmt::format("{} ends in {}, at {}", label(e), prose::Span(now, c.NotAfter),
                                    prose::Clock(c.NotAfter))};
}

verdict signatureOf(const entry& e) {
  const certfacts::Certificate& c = *e.cert;
  // The value is the status to report, so how bad an algorithm is gets decided in certfacts and
  // not here.
  auto weak = certfacts::WeakSignature(c.SignatureAlgorithm);
  // A root's signature on itself is never checked by a client.
  if (!weak || certfacts::IssuedBy(c, c)) return {};
  return {*weak, fmt::format("{} is signed with {}", label(e), c.SignatureAlgorithm)};
}

verdict keyOf(const entry& e) {
  const auto [status, bits] = certfacts::RSAKeyStatus(e.cert->Key);
  if (status == Status::Pass) return {};
  return {status, fmt::format("{} has an RSA key of {} bits", label(e), bits)};
}

// No value means the rule does not apply, an empty verdict means it applied and passed. The view
// needs the difference to decide whether to show a row for host names.
std::optional<verdict> judged::namesOf(const entry& e) const {
  const certfacts::Certificate& c = *e.cert;
  // Compares addresses, not contents: e must be the very entry read points to, and a copy of it
  // would go unjudged. The call to front() needs at least one readable entry.
  if (&e != read.front() || c.IsCA || !certfacts::ServesTLS(c.ExtendedKeyUsage))
    return std::nullopt;
  if (!certfacts::HasSubjectAltName(c)) {
    return verdict{Status::Warn, fmt::format("{} has no subject alternative name", label(e))};
  }
  // Reached with the extension present, so a certificate that names just an e-mail address or a
  // URI falls through to the warning.
  if (!c.DNSNames.empty() || !c.IPAddresses.empty()) return verdict{};
  return verdict{
      Status::Warn,
      fmt::format("{} has a subject alternative name with no host name and no address in it",
                  label(e))};
}

}  // namespace vantrel::tool::cert
