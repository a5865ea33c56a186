// Node.js: the http and https modules, and fetch (one reading steered by
// the switches its releases turned on one after another).
#include <algorithm>

#include <fmt/format.h>

#include "internal/base/utf8.hpp"
#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

std::uint64_t jsPort(const Target& t) {
  const std::optional<std::uint64_t> port = digits(t.Port, 0xFFFFFFFF);
  if (port && *port != 0) return *port;
  return lower(t.Scheme) == "https" ? 443 : 80;
}

bool nodeRangeContains(std::string_view part, std::string_view host) {
  const std::vector<std::string_view> pieces = splitEvery(part, '-');
  const std::optional<base::IP> from = addrWithoutZone(base::TrimSpace(pieces[0]));
  const std::optional<base::IP> to = addrWithoutZone(base::TrimSpace(pieces[1]));
  const std::optional<base::IP> h = addrWithoutZone(host);
  if (!from || !to || !h || !from->is4 || !to->is4 || !h->is4) return false;
  return from->bytes <= h->bytes && h->bytes <= to->bytes;
}

bool nodeHTTPMatches(std::string_view part, std::string_view host, std::string_view hostWithPort,
                     bool dotBoundary) {
  if (part == "*" || part == host || part == hostWithPort) return true;
  if (part.starts_with('.')) {
    if (!dotBoundary) return host.ends_with(part.substr(1));
    return host == part.substr(1) || host.ends_with(part);
  }
  if (part.starts_with("*.") && host.ends_with(part.substr(1))) return true;
  return part.find('-') != std::string_view::npos && nodeRangeContains(part, host);
}

struct undiciEntry {
  std::string_view raw;
  std::string hostname;
  std::int64_t port = 0;  // 0 none, -1 too large to read
  bool wildcard = false;
};

struct cut {
  std::string_view hostname;
  std::int64_t port = 0;
};

std::optional<cut> cutPort(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || !allDigits(text.substr(colon + 1))) return std::nullopt;
  const std::optional<std::uint64_t> port = digits(text.substr(colon + 1), INT64_MAX);
  return cut{text.substr(0, colon), port ? static_cast<std::int64_t>(*port) : -1};
}

bool bracketed(std::string_view text) { return text.size() > 2 && text.front() == '[' && text.back() == ']'; }

cut undiciSplitPort(std::string_view raw, bool bareIPv6) {
  if (bareIPv6) {
    if (const std::optional<cut> c = cutPort(raw); c && bracketed(c->hostname)) {
      return cut{c->hostname.substr(1, c->hostname.size() - 2), c->port};
    }
    if (bracketed(raw)) raw = raw.substr(1, raw.size() - 2);
    if (std::ranges::count(raw, ':') != 1) return cut{raw, 0};
  }
  return cutPort(raw).value_or(cut{raw, 0});
}

undiciEntry undiciParse(std::string_view raw, undiciFeatures f) {
  const cut c = undiciSplitPort(raw, f.bareIPv6);
  std::string_view hostname = c.hostname;
  if (f.apex) hostname.remove_prefix(hostname.starts_with("*.") ? 2 : hostname.starts_with('.') ? 1 : 0);
  if (f.trailingDot) hostname = trimTrailingDot(hostname);
  return undiciEntry{raw, lower(hostname), c.port, f.wildcard && raw.starts_with('*')};
}

bool undiciMatches(const undiciEntry& e, std::string_view host, std::int64_t port, undiciFeatures f) {
  if (f.wildcard && e.hostname == "*") return e.port == 0 || e.port == port;
  if (e.port != 0 && e.port != port) return false;
  if (f.apex) {
    if (!e.wildcard && e.hostname == host) return true;
    return host.size() > e.hostname.size() && host.ends_with(e.hostname) &&
           host[host.size() - e.hostname.size() - 1] == '.';
  }
  std::string_view h = e.hostname;
  if (!h.starts_with('.') && !h.starts_with('*')) return h == host;
  if (h.starts_with('*')) h.remove_prefix(1);
  return host.ends_with(h);
}

}  // namespace

Decision bypassNoProxyNodeHTTP(std::string_view list, const Target& t, bool dotBoundary) {
  if (list.empty()) return unmatched();
  const std::string host = lower(unwrap(t.Host));
  const std::string hostWithPort = fmt::format("{}:{}", host, jsPort(t));
  for (std::string_view part : splitEvery(list, ',')) {
    const std::string_view trimmed = base::TrimSpace(part);
    if (nodeHTTPMatches(lower(trimmed), host, hostWithPort, dotBoundary)) return matched(trimmed);
  }
  return unmatched();
}

Decision bypassNoProxyUndici(std::string_view list, const Target& t, undiciFeatures f) {
  constexpr std::string_view separators = ", \t\n\v\f\r";
  if (list.find_first_not_of(separators) == std::string_view::npos) return unmatched();
  if (!f.wildcard && list == "*") return wholeValue();
  std::string host = lower(unwrap(t.Host));
  if (!f.bareIPv6 && host.find(':') != std::string::npos) host = "[" + host + "]";
  if (f.trailingDot) host = std::string(trimTrailingDot(host));
  const std::int64_t port = static_cast<std::int64_t>(jsPort(t));
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find_first_of(separators, start), list.size());
    if (end > start) {
      const undiciEntry e = undiciParse(list.substr(start, end - start), f);
      if (undiciMatches(e, host, port, f)) return matched(e.raw);
    }
    start = end + 1;
  }
  return unmatched();
}

}  // namespace vantrel::core::proxy
