// IP address text: parsed with inet_pton (a zone split off by hand), written
// in RFC 5952 form by our own writer (inet_ntop writes ::2:3 as ::0.2.0.3).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::base {

struct IP {
  std::array<std::uint8_t, 16> bytes{};  // an IPv4 address as ::ffff:a.b.c.d
  bool is4 = false;                       // written in dotted form
  std::string zone;                       // "eth0" of fe80::1%eth0

  bool operator==(const IP&) const = default;
  bool IsLoopback() const;
  bool IsUnspecified() const;
  // The bytes are ::ffff:a.b.c.d, whichever way the text was written.
  bool IsMapped() const;
  // An IPv4-mapped address in its IPv4 form; any other address unchanged.
  IP Unmap() const;
};

// A strict IPv4 dotted quad or an IPv6 address with an optional %zone.
// IPv4-mapped IPv6 text ("::ffff:1.2.3.4") is an IPv4 address, as in Go's net.
std::optional<IP> ParseIP(std::string_view text);
// The same text read as Go's netip reads it: IPv4-mapped IPv6 text stays an
// IPv6 address (is4 false), so callers can tell "::ffff:1.2.3.4" from
// "1.2.3.4" and Unmap where their rules say so.
std::optional<IP> ParseAddr(std::string_view text);
// An address from its 4 or 16 raw bytes (a DNS answer, a socket address);
// IPv4-mapped bytes are an IPv4 address. Nullopt for any other length.
std::optional<IP> IPFromBytes(std::span<const std::uint8_t> raw);
// IPv4 as a.b.c.d; IPv6 in RFC 5952 form (lower case, longest run of two or
// more zero groups shortened, first run on ties), then "%zone".
std::string IPText(const IP& ip);
// "a.b.c.d:p" or "[v6]:p", as Go's net.JoinHostPort (brackets when the host
// holds a colon).
std::string JoinHostPort(std::string_view host, std::string_view port);

}  // namespace vantrel::base
