#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

// An IPv6 address along the colon paths, a loose IPv4 one otherwise; the
// zone is dropped.
std::optional<base::IP> dotNetAddress(std::string_view text) {
  if (text.find(':') == std::string_view::npos) return looseIPv4(text);
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && !(rest.front() == ':' && allDigits(rest.substr(1)))) return std::nullopt;
    text = text.substr(1, close - 1);
  }
  std::optional<base::IP> ip = base::ParseAddr(text);
  if (!ip || ip->is4) return std::nullopt;
  ip->zone.clear();
  return ip;
}

std::optional<network> dotNetNetwork(std::string_view entry) {
  const std::size_t slash = entry.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> bits = digits(entry.substr(slash + 1), 128);
  const std::optional<base::IP> address = dotNetAddress(entry.substr(0, slash));
  if (!bits || !address || (address->is4 && *bits > 32)) return std::nullopt;
  return network{*address, static_cast<int>(*bits)};
}

Decision dotNetNetworkDecision(const std::vector<std::string_view>& entries, const Target& t) {
  const std::optional<base::IP> host = dotNetAddress(t.Host);
  if (!host) return unmatched();
  for (std::string_view entry : entries) {
    const network net = *dotNetNetwork(entry);
    const base::IP address = net.address.is4 ? host->Unmap() : *host;
    if (prefixContains(net.address, net.bits, address)) return matched(entry);
  }
  return unmatched();
}

}  // namespace

Decision bypassNoProxyDotNet(std::string_view list, const Target& t, bool networks) {
  std::string host = t.Host;
  if (const std::optional<base::IP> ip = base::ParseAddr(host); ip && !ip->is4) host = "[" + host + "]";
  std::vector<std::string_view> setAside;
  for (std::string_view entry : splitList(list, ",")) {
    if (networks && dotNetNetwork(entry)) {
      setAside.push_back(entry);
      continue;
    }
    const std::string e = lower(entry);
    const bool hit = e.starts_with('.') ? host == std::string_view(e).substr(1) || host.ends_with(e) : host == e;
    if (hit) return matched(entry);
  }
  return dotNetNetworkDecision(setAside, t);
}

}  // namespace vantrel::core::proxy
