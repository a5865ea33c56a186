#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// curl reads entries separated by commas, with blanks around them; a blank
// that is not followed by a comma ends the list.
std::vector<std::string_view> curlEntries(std::string_view list) {
  std::vector<std::string_view> entries;
  std::size_t i = 0;
  for (;;) {
    while (i < list.size() && blank(list[i])) ++i;
    const std::size_t start = i;
    while (i < list.size() && list[i] != ',' && !blank(list[i])) ++i;
    if (i > start) entries.push_back(list.substr(start, i - start));
    while (i < list.size() && blank(list[i])) ++i;
    if (i >= list.size() || list[i] != ',') return entries;
    while (i < list.size() && list[i] == ',') ++i;
  }
}

std::optional<network> curlNetwork(std::string_view entry) {
  const std::size_t slash = entry.find('/');
  const std::optional<base::IP> address = addrWithoutZone(entry.substr(0, slash));
  if (!address) return std::nullopt;
  if (slash == std::string_view::npos) return network{*address, 0};
  const std::optional<std::uint64_t> bits = digits(entry.substr(slash + 1), 128);
  if (!bits) return std::nullopt;
  return network{*address, static_cast<int>(*bits)};
}

bool curlAddressMatches(const network& net, const base::IP& host) {
  if (net.address.is4 != host.is4) return false;
  if (net.address.is4) {
    if (net.bits > 32) return false;
    if (net.bits == 0 || net.bits == 32) return net.address == host;
    return prefixContains(net.address, net.bits, host);
  }
  return prefixContains(net.address, net.bits == 0 ? 128 : net.bits, host);
}

bool curlNameMatches(std::string_view host, std::string_view raw) {
  std::string_view entry = trimTrailingDot(raw);
  if (entry.starts_with('.')) entry.remove_prefix(1);
  const std::string e = lower(entry);
  if (e.empty()) return false;
  return host == e || (host.size() > e.size() && host.ends_with(e) && host[host.size() - e.size() - 1] == '.');
}

}  // namespace

Decision bypassNoProxyCurl(std::string_view list, const Target& t) {
  if (list == "*") return wholeValue();
  const std::optional<base::IP> hostAddr = addrWithoutZone(t.Host);
  for (std::string_view entry : curlEntries(list)) {
    if (hostAddr) {
      const std::optional<network> net = curlNetwork(entry);
      if (net && curlAddressMatches(*net, *hostAddr)) return matched(entry);
    } else if (curlNameMatches(t.Host, entry)) {
      return matched(entry);
    }
  }
  return unmatched();
}

}  // namespace vantrel::core::proxy
