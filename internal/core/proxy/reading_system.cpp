// The system stacks' readings of their bypass lists: WinINET, WinHTTP, the
// JVM's http.nonProxyHosts and the macOS ExceptionsList.
#include <algorithm>

#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

// A host without a dot counts as local: "printer" does, "ci.build.lan" does not.
bool localMatches(std::string_view host) { return host.find('.') == std::string_view::npos; }

// "10/8" and "192.168/16" are networks to macOS: missing parts are zero.
std::optional<network> asAbbreviatedPrefix(std::string_view entry) {
  // Without a slash the entry is no network, and the caller goes on to try it as a host pattern.
  const std::size_t slash = entry.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string address(entry.substr(0, slash));
  if (address.find(':') == std::string::npos) {
    for (std::size_t parts = splitEvery(address, '.').size(); parts < 4; ++parts) address += ".0";
  }
  const std::string_view bits = entry.substr(slash + 1);
  const std::optional<base::IP> ip = addrWithoutZone(address);
  // A leading zero is refused in a longer prefix length, so "/08" fails while "/0" passes.
  if (!ip || (bits.size() > 1 && bits.front() == '0')) return std::nullopt;
  const std::optional<std::uint64_t> n = digits(bits, ip->is4 ? 32 : 128);
  if (!n) return std::nullopt;
  return network{*ip, static_cast<int>(*n)};
}

}  // namespace

// The first matching entry decides. A scheme or port narrows an entry only when it is written
// there, and a port is compared as text, so an entry with a port does not match a target that
// named none.
Decision bypassWinINET(std::string_view list, const Target& t) {
  for (std::string_view entry : splitList(list, ";")) {
    if (isLocalMacro(entry)) {
      if (localMatches(t.Host)) return matched(entry);
      continue;
    }
    const wininetEntry e = splitWinINETEntry(entry);
    if (!e.scheme.empty() && e.scheme != t.Scheme) continue;
    if (!e.port.empty() && e.port != t.Port) continue;
    if (matchesEntry(t.Host, e.pattern)) return matched(entry);
  }
  return unmatched();
}

Decision bypassWinHTTP(std::string_view list, const Target& t) {
  for (std::string_view entry : splitList(list, "; \t\r\n")) {
    if (isLocalMacro(entry)) {
      if (localMatches(t.Host)) return matched(entry);
      continue;
    }
    const std::string prepared = lower(trimTrailingDot(unwrap(entry)));
    // An entry made only of asterisks has no other character to find, so min turns npos into the
    // size and rest becomes empty, which every host ends with.
    const std::string_view rest = std::string_view(prepared).substr(std::min(prepared.find_first_not_of('*'), prepared.size()));
    const bool starred = rest.size() < prepared.size();
    // "*.lan" leaves ".lan", which matches "ci.lan" but not "lan". An entry without a leading
    // asterisk must equal the host in full.
    if (starred ? std::string_view(t.Host).ends_with(rest) : t.Host == prepared) return matched(entry);
  }
  return unmatched();
}

Decision bypassNonProxyHosts(std::string_view list, const Target& t) {
  for (std::string_view entry : splitList(list, "|")) {
    if (matchesEntry(t.Host, entry)) return matched(entry);
  }
  return unmatched();
}

Decision bypassExceptionsList(std::string_view list, const Target& t) {
  for (std::string_view entry : splitList(list, "\r\n")) {
    if (const std::optional<network> net = asAbbreviatedPrefix(entry)) {
      const std::optional<base::IP> host = base::ParseAddr(t.Host);
      if (host && host->zone.empty() && prefixContains(net->address, net->bits, host->Unmap())) {
        return matched(entry);
      }
      // An entry that reads as a network is never retried as a host pattern.
      continue;
    }
    if (matchesEntry(t.Host, entry)) return matched(entry);
  }
  return unmatched();
}

}  // namespace vantrel::core::proxy
