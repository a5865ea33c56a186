// Go's HTTP client: loopback is always direct, entries are networks,
// addresses with an optional port, or names covering their subdomains.
#include "internal/base/utf8.hpp"
#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

std::optional<network> goCIDR(std::string_view p) {
  const std::size_t slash = p.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<base::IP> address = addrWithoutZone(p.substr(0, slash));
  if (!address) return std::nullopt;
  const std::optional<std::uint64_t> bits = digits(p.substr(slash + 1), address->is4 ? 32 : 128);
  if (!bits) return std::nullopt;
  return network{*address, static_cast<int>(*bits)};
}

bool goNetworkContains(network net, base::IP host) {
  if (net.address.IsMapped() && !net.address.is4) {
    net.address = net.address.Unmap();
    net.bits = net.bits <= 96 ? 0 : net.bits - 96;
  }
  host.zone.clear();
  return prefixContains(net.address, net.bits, host.Unmap());
}

struct hostPort {
  std::string_view host;
  std::string_view port;
};

// net.SplitHostPort's cut; nullopt where it fails.
std::optional<hostPort> goSplitHostPort(std::string_view p) {
  const std::size_t colon = p.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host;
  std::size_t j = 0, k = 0;
  if (p.front() == '[') {
    const std::size_t close = p.find(']');
    if (close == std::string_view::npos || close + 1 != colon) return std::nullopt;
    host = p.substr(1, close - 1);
    j = 1;
    k = close + 1;
  } else {
    host = p.substr(0, colon);
    if (host.find(':') != std::string_view::npos) return std::nullopt;
  }
  if (p.find('[', j) != std::string_view::npos || p.find(']', k) != std::string_view::npos) return std::nullopt;
  return hostPort{host, p.substr(colon + 1)};
}

bool goDomainMatches(std::string_view host, std::string_view entry) {
  if (entry.starts_with("*.")) entry.remove_prefix(1);
  if (entry.starts_with('.')) return host.ends_with(entry);
  return host == entry || (host.size() > entry.size() && host.ends_with(entry) &&
                           host[host.size() - entry.size() - 1] == '.');
}

bool goEntryMatches(std::string_view p, std::string_view host, const std::optional<base::IP>& hostAddr,
                    std::string_view port) {
  if (const std::optional<network> net = goCIDR(p)) return hostAddr && goNetworkContains(*net, *hostAddr);
  std::string_view entryHost = p;
  std::string_view entryPort;
  if (const std::optional<hostPort> cut = goSplitHostPort(p)) {
    entryHost = cut->host;
    entryPort = cut->port;
  }
  if (entryHost.empty()) return false;
  if (!entryPort.empty() && entryPort != port) return false;
  if (const std::optional<base::IP> entryAddr = addrWithoutZone(entryHost)) {
    if (!hostAddr) return false;
    base::IP h = hostAddr->Unmap();
    h.zone.clear();
    return entryAddr->Unmap() == h;
  }
  return !hostAddr && goDomainMatches(host, entryHost);
}

}  // namespace

std::string portOf(const Target& t) {
  if (!t.Port.empty()) return t.Port;
  const std::string scheme = lower(t.Scheme);
  if (scheme == "http") return "80";
  if (scheme == "https") return "443";
  return "";
}

Decision bypassNoProxyGo(std::string_view list, const Target& t) {
  const std::string_view unwrapped = unwrap(t.Host);
  const std::optional<base::IP> hostAddr = base::ParseAddr(unwrapped);
  if (unwrapped == "localhost" || (hostAddr && hostAddr->IsLoopback())) return Decision{true, "", Basis::Local};
  const std::vector<std::string_view> parts = splitEvery(list, ',');
  for (std::string_view part : parts) {
    if (lower(base::TrimSpace(part)) == "*") return matched("*");
  }
  const std::string host = lower(base::TrimSpace(unwrapped));
  const std::string port = portOf(t);
  for (std::string_view part : parts) {
    const std::string_view trimmed = base::TrimSpace(part);
    if (!trimmed.empty() && goEntryMatches(lower(trimmed), host, hostAddr, port)) return matched(trimmed);
  }
  return unmatched();
}

}  // namespace vantrel::core::proxy
