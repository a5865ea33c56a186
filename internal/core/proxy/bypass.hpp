// What the readings of an exception list share, and the readings themselves;
// for this package only. Decide (rule.hpp) is the one way in from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/ip.hpp"
#include "internal/core/proxy/rule.hpp"

namespace vantrel::core::proxy {

// Fields between runs of `separators`, trimmed of Unicode white space, empty
// ones dropped.
std::vector<std::string_view> splitList(std::string_view list, std::string_view separators);
// Fields between single `separator`s, empty ones kept, untrimmed.
std::vector<std::string_view> splitEvery(std::string_view list, char separator);
// "[x]" loses its brackets.
std::string_view unwrap(std::string_view text);
// "a." loses that one dot; "." stays.
std::string_view trimTrailingDot(std::string_view text);
// Go's strings.ToLower: simple mapping, an invalid byte becomes one U+FFFD.
std::string lower(std::string_view text);
bool isLocalMacro(std::string_view entry);
// Glob over characters: "*" takes any run, every other character itself.
bool matchStar(std::string_view text, std::string_view pattern);
bool matchesEntry(std::string_view host, std::string_view entry);
// inet_aton's loose dotted form: '127.1', '0x7f.1', "10".
std::optional<base::IP> looseIPv4(std::string_view text);
// The host as an address, IPv4-mapped ones in their IPv4 form.
std::optional<base::IP> asAddr(std::string_view host);
// A strict address that carries no zone, mapped text kept IPv6.
std::optional<base::IP> addrWithoutZone(std::string_view text);
// Whether `network`, masked to `bits`, holds `address`; both of one family.
bool prefixContains(const base::IP& network, int bits, const base::IP& address);

// A network entry as a reading understood it.
struct network {
  base::IP address;
  int bits = 0;
};
// One or more ASCII digits, read up to `limit`; nullopt past it.
std::optional<std::uint64_t> digits(std::string_view text, std::uint64_t limit);
bool allDigits(std::string_view text);

// A WinINET entry cut into scheme, pattern and port; proxy addresses are
// split the same way.
struct wininetEntry {
  std::string scheme;  // lower case; empty when none was written
  std::string_view pattern;
  std::string_view port;  // empty when none
};
wininetEntry splitWinINETEntry(std::string_view entry);

Decision matched(std::string_view entry);
Decision unmatched();
Decision wholeValue();

// The readings, each over the target in the form the registry gives it.
Decision bypassNoProxyCurl(std::string_view list, const Target& t);
Decision bypassNoProxyDotNet(std::string_view list, const Target& t, bool networks);
Decision bypassNoProxyGo(std::string_view list, const Target& t);
Decision bypassNoProxyPython(std::string_view list, const Target& t);
Decision bypassNoProxyRequests(std::string_view list, const Target& t, bool dotBoundary);
Decision bypassNoProxyNodeHTTP(std::string_view list, const Target& t, bool dotBoundary);

struct undiciFeatures {
  bool apex = false;
  bool bareIPv6 = false;
  bool trailingDot = false;
  bool wildcard = false;
};
Decision bypassNoProxyUndici(std::string_view list, const Target& t, undiciFeatures f);

Decision bypassWinINET(std::string_view list, const Target& t);
Decision bypassWinHTTP(std::string_view list, const Target& t);
Decision bypassNonProxyHosts(std::string_view list, const Target& t);
Decision bypassExceptionsList(std::string_view list, const Target& t);
Decision bypassGnomeIgnoreHosts(std::string_view list, const Target& t);

// The target's port text, else 80 or 443 by its scheme, else empty.
std::string portOf(const Target& t);

// urllib's test of one host text (the host, with its port when it has one).
Decision pythonBypass(std::string_view list, std::string_view host);

}  // namespace vantrel::core::proxy
