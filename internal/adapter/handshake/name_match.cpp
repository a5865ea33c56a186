/*
 * Decides whether a leaf certificate names the host a handshake was made for. NameMatchOf asks
 * Covers about the subjectAltName first and falls back to the common name when the certificate has
 * no such extension. Covers keeps addresses and DNS names apart; DNS names are brought to one
 * spelling by Canonical and then compared label by label.
 */
#include "internal/adapter/handshake/name_match.hpp"

#include <string>
#include <vector>

#include "internal/base/ip.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/name.hpp"

namespace vantrel::adapter::handshake {
namespace {

// The labels are views into `name`, so its buffer must outlive them. Empty labels are kept: "a..b"
// gives "a", "" and "b".
std::vector<std::string_view> Labels(std::string_view name) {
  std::vector<std::string_view> labels;
  for (std::size_t start = 0;;) {
    const std::size_t dot = name.find('.', start);
    labels.push_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return labels;
    start = dot + 1;
  }
}

std::string Canonical(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  return base::AsciiLower(name);
}

bool MatchesPattern(std::string_view pattern, std::string_view host) {
  const std::string p = Canonical(pattern);
  if (p.empty() || host.empty()) return false;
  const std::vector<std::string_view> want = Labels(p), got = Labels(host);
  // Equal counts hold "*" to a single label: "*.test" has two labels, "a.svc.test" has three.
  if (want.size() != got.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (i == 0 && want[i] == "*" && !got[i].empty()) continue;
    if (want[i] != got[i]) return false;
  }
  return true;
}

bool Covers(const std::vector<std::string>& dnsNames, const std::vector<base::IP>& addresses, std::string_view name) {
  // A name that parses as an address is settled in this branch and does not fall through to the
  // DNS names, so a DNS entry that spells out the address is no match.
  if (const std::optional<base::IP> ip = base::ParseIP(name)) {
    for (const base::IP& a : addresses) {
      if (a.bytes == ip->bytes) return true;
    }
    return false;
  }
  const std::string host = Canonical(name);
  for (const std::string& pattern : dnsNames) {
    if (MatchesPattern(pattern, host)) return true;
  }
  return false;
}

}  // namespace

using core::handshake::NameMatch;

NameMatch NameMatchOf(const tool::certfacts::Certificate& leaf, std::string_view name) {
  if (name.empty()) return NameMatch::Unknown;
  if (Covers(leaf.DNSNames, leaf.IPAddresses, name)) return NameMatch::Covered;
  const std::string commonName = tool::certfacts::CommonName(leaf.RawSubject);
  // With the extension present the common name gets no say, even when it equals the host.
  if (tool::certfacts::HasSubjectAltName(leaf) || commonName.empty()) return NameMatch::NotCovered;
  // Only the common name could name the host, as older clients read it.
  return Covers({commonName}, {}, name) ? NameMatch::CommonNameOnly : NameMatch::NotCovered;
}

}  // namespace vantrel::adapter::handshake
