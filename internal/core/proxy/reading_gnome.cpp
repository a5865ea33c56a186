// GLib's reading of GNOME's ignore-hosts list. Hosts match by name and by
// address separately: a name entry never covers an address the name
// resolves to, and an address entry only a target written as that address.
#include <algorithm>

#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

// "addr" or "addr/bits", GLib refusing a base with bits set past the prefix.
std::optional<network> asMask(std::string_view entry) {
  const std::size_t slash = entry.find('/');
  const std::optional<base::IP> ip = addrWithoutZone(entry.substr(0, slash));
  if (!ip) return std::nullopt;
  const int width = ip->is4 ? 32 : 128;
  int bits = width;
  if (slash != std::string_view::npos) {
    const std::optional<std::uint64_t> n = digits(entry.substr(slash + 1), static_cast<std::uint64_t>(width));
    if (!n) return std::nullopt;
    bits = static_cast<int>(*n);
  }
  const std::size_t offset = ip->is4 ? 12 : 0;
  for (std::size_t i = offset; i < 16; ++i) {
    const int kept = std::clamp(bits - static_cast<int>(i - offset) * 8, 0, 8);
    const unsigned mask = (0xFFu << (8 - kept)) & 0xFFu;
    if ((ip->bytes[i] & ~mask & 0xFFu) != 0) return std::nullopt;
  }
  return network{*ip, bits};
}

// A name entry with the port it is limited to; 0 is every port.
struct domain {
  std::string_view name;
  std::uint64_t port = 0;
};

std::optional<std::uint64_t> portText(std::string_view text) {
  if (text.empty()) return 0;
  return digits(text, 65535);
}

// "name", "name:port" and "[v6]:port"; a bracket without a port is refused.
std::optional<domain> asDomain(std::string_view entry) {
  std::string_view name = entry;
  std::optional<std::uint64_t> port = 0;
  if (entry.starts_with('[')) {
    const std::size_t close = entry.find(']');
    if (close == std::string_view::npos || close + 1 >= entry.size() || entry[close + 1] != ':') return std::nullopt;
    name = entry.substr(1, close - 1);
    port = portText(entry.substr(close + 2));
  } else if (const std::size_t colon = entry.find(':');
             colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
    name = entry.substr(0, colon);
    port = portText(entry.substr(colon + 1));
  }
  if (!port) return std::nullopt;
  if (name.starts_with("*.")) {
    name.remove_prefix(2);
  } else if (name.starts_with('.')) {
    name.remove_prefix(1);
  }
  return domain{name, *port};
}

// The name itself, or a name under it at a dot boundary.
bool underName(std::string_view host, std::string_view name) {
  if (name.size() > host.size()) return false;
  const std::size_t offset = host.size() - name.size();
  if (offset > 0 && host[offset - 1] != '.') return false;
  return host.substr(offset) == lower(name);
}

}  // namespace

// The target comes case-folded and without brackets.
Decision bypassGnomeIgnoreHosts(std::string_view list, const Target& t) {
  const std::optional<base::IP> address = addrWithoutZone(t.Host);
  // A port counts only when the target writes one.
  const std::uint64_t port = digits(t.Port, 65535).value_or(0);
  for (std::string_view entry : splitList(list, ",")) {
    if (const std::optional<network> mask = asMask(entry)) {
      if (address && prefixContains(mask->address, mask->bits, *address)) return matched(entry);
      continue;
    }
    const std::optional<domain> d = asDomain(entry);
    if (!d || (d->port != 0 && d->port != port)) continue;
    if (underName(t.Host, d->name)) return matched(entry);
  }
  return unmatched();
}

}  // namespace vantrel::core::proxy
