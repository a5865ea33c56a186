/*
 * Turns the DER blocks of a presented chain into the records the core works with. Read parses the
 * whole chain first, then summarises the certificates in the order sent, and last works out two
 * facts about the leaf, taken to be the first one: whether its issuer came along and whether it
 * covers the server name. One block that cannot be parsed fails the whole call.
 */
#include "internal/adapter/handshake/chain.hpp"

#include "internal/adapter/handshake/name_match.hpp"
#include "internal/base/ip.hpp"
#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/issuance.hpp"

namespace vantrel::adapter::handshake {
namespace {

namespace certfacts = tool::certfacts;

core::handshake::Certificate Summarise(const certfacts::Certificate& c) {
  core::handshake::Certificate out{.Subject = c.Subject,
                                   .Issuer = c.Issuer,
                                   .NotBefore = c.NotBefore,
                                   .NotAfter = c.NotAfter,
                                   .FingerprintSHA256 = certfacts::FingerprintSHA256(c.Raw),
                                   .DNSNames = c.DNSNames,
                                   .IsCA = c.IsCA,
                                   .Raw = c.Raw,
                                   .SelfSigned = certfacts::SelfSigned(c)};
  for (const base::IP& ip : c.IPAddresses) out.IPAddresses.push_back(base::IPText(ip));
  return out;
}

}  // namespace

base::Result<ReadChain> Read(const std::vector<core::handshake::Block>& ders, std::string_view serverName) {
  std::vector<certfacts::Certificate> parsed;
  for (std::size_t i = 0; i < ders.size(); ++i) {
    auto c = certfacts::ParseCertificate(ders[i]);
    if (!c) {
      return base::Fail(base::Errorf("the certificate at position {} of the chain could not be read: {}", i, c.error()));
    }
    parsed.push_back(std::move(*c));
  }
  ReadChain out;
  for (const certfacts::Certificate& c : parsed) out.certificates.push_back(Summarise(c));
  // An empty chain is a success with no certificates and the name left Unknown; going on would
  // call front() on an empty vector.
  if (parsed.empty()) return out;
  // Starts at 1 so that a self-signed leaf does not count as its own issuer. The issuer may stand
  // anywhere after the leaf, and the search ends at the first hit.
  for (std::size_t i = 1; i < parsed.size() && !out.certificates.front().IssuerSent; ++i) {
    out.certificates.front().IssuerSent = certfacts::IssuedBy(parsed.front(), parsed[i]);
  }
  out.name = NameMatchOf(parsed.front(), serverName);
  return out;
}

}  // namespace vantrel::adapter::handshake
