/*
 * Converts IP addresses between text, raw bytes and a sixteen-byte value in which IPv4 sits behind
 * the ::ffff: prefix. ParseIP and ParseAddr share one parser, which passes the bytes through
 * IPFromBytes and then settles is4. IPText picks the written form from is4 first and the prefix
 * second, so the same bytes can print in two ways.
 */
#include <arpa/inet.h>

#include <algorithm>

#include <fmt/format.h>

#include "internal/base/ip.hpp"

namespace vantrel::base {
namespace {

constexpr std::array<std::uint8_t, 12> kV4InV6Prefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool mapped(const std::array<std::uint8_t, 16>& b) {
  return std::equal(kV4InV6Prefix.begin(), kV4InV6Prefix.end(), b.begin());
}

std::string Dotted(const std::array<std::uint8_t, 16>& b) {
  return fmt::format("{}.{}.{}.{}", b[12], b[13], b[14], b[15]);
}

std::string V6Text(const std::array<std::uint8_t, 16>& b) {
  std::array<unsigned, 8> groups{};
  for (std::size_t i = 0; i < 8; ++i) groups[i] = (unsigned{b[2 * i]} << 8) | b[2 * i + 1];

  // The longest run of two or more zero groups; the first on ties.
  std::size_t best = 8, best_len = 1;
  // A start of 8 is one the writer never reaches, so nothing is shortened unless a run is found; a
  // length of 1 keeps a lone zero group from counting.
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > best_len) best = i, best_len = j - i;
    i = j == i ? i + 1 : j;
  }

  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best) {
      out += "::";
      // The loop's own step then lands on the first group after the run: with a run of 4 from
      // group 2, i goes to 5 and then 6.
      i += best_len - 1;
      continue;
    }
    // After "::" the separator is already there, and at the start none is wanted.
    if (!out.empty() && out.back() != ':') out += ':';
    out += fmt::format("{:x}", groups[i]);
  }
  return out;
}

}  // namespace

bool IP::IsLoopback() const {
  static constexpr std::array<std::uint8_t, 16> kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return mapped(bytes) ? bytes[12] == 127 : bytes == kLoopback6;
}

bool IP::IsUnspecified() const {
  const auto v4 = std::span(bytes).subspan(mapped(bytes) ? 12 : 0);
  return std::all_of(v4.begin(), v4.end(), [](std::uint8_t b) { return b == 0; });
}

std::optional<IP> IPFromBytes(std::span<const std::uint8_t> raw) {
  IP ip;
  if (raw.size() == 4) {
    std::copy(kV4InV6Prefix.begin(), kV4InV6Prefix.end(), ip.bytes.begin());
    std::copy(raw.begin(), raw.end(), ip.bytes.begin() + 12);
  } else if (raw.size() == 16) {
    std::copy(raw.begin(), raw.end(), ip.bytes.begin());
  } else {
    return std::nullopt;
  }
  ip.is4 = mapped(ip.bytes);
  return ip;
}

namespace {

std::optional<IP> parse(std::string_view text, bool mappedIsV4) {
  // inet_pton reads up to a NUL, so one inside would hide trailing text.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  std::string zone;
  if (const std::size_t pct = text.find('%'); pct != std::string_view::npos) {
    zone = text.substr(pct + 1);
    text = text.substr(0, pct);
    if (zone.empty() || text.find(':') == std::string_view::npos) return std::nullopt;
  }
  const std::string addr(text);
  std::array<std::uint8_t, 16> raw{};
  if (zone.empty() && ::inet_pton(AF_INET, addr.c_str(), raw.data()) == 1) {
    return IPFromBytes(std::span(raw).first(4));
  }
  if (::inet_pton(AF_INET6, addr.c_str(), raw.data()) != 1) return std::nullopt;
  std::optional<IP> ip = IPFromBytes(raw);
  // Dotted text has already returned above, so this touches only addresses written as IPv6.
  if (!mappedIsV4) ip->is4 = false;
  if (!zone.empty()) {
    // A zone belongs to IPv6 text, so the address stays in that form.
    ip->is4 = false;
    ip->zone = std::move(zone);
  }
  return ip;
}

}  // namespace

std::optional<IP> ParseIP(std::string_view text) { return parse(text, true); }
std::optional<IP> ParseAddr(std::string_view text) { return parse(text, false); }

bool IP::IsMapped() const { return mapped(bytes); }

IP IP::Unmap() const {
  if (!IsMapped()) return *this;
  return IP{.bytes = bytes, .is4 = true, .zone = {}};
}

std::string IPText(const IP& ip) {
  if (ip.is4) return Dotted(ip.bytes);
  // V6Text would write the tail of a mapped address in hex, as ::ffff:102:304.
  std::string out = mapped(ip.bytes) ? "::ffff:" + Dotted(ip.bytes) : V6Text(ip.bytes);
  if (!ip.zone.empty()) out += '%' + ip.zone;
  return out;
}

std::string JoinHostPort(std::string_view host, std::string_view port) {
  // The host is wrapped as it stands, so it must come without brackets of its own.
  if (host.find(':') != std::string_view::npos) return fmt::format("[{}]:{}", host, port);
  return fmt::format("{}:{}", host, port);
}

}  // namespace vantrel::base
