#include <array>
#include <cstdint>

#include "internal/base/ip.hpp"
#include "internal/core/pac/helpers.hpp"

namespace vantrel::core::pac {
namespace {

struct Literal {
  base::IP ip;
  bool v4 = false;  // written as a plain dotted quad (a mapped IPv6 address is not)
};

std::optional<Literal> ParseLiteral(std::string_view text) {
  std::optional<base::IP> ip = base::ParseIP(text);
  if (!ip) return std::nullopt;
  return Literal{*ip, text.find(':') == std::string_view::npos};
}

std::string TextOf(const Literal& lit) {
  if (lit.v4 || !lit.ip.is4) return base::IPText(lit.ip);
  base::IP dotted = lit.ip;
  dotted.zone.clear();
  std::string text = "::ffff:" + base::IPText(dotted);
  if (!lit.ip.zone.empty()) text += "%" + lit.ip.zone;
  return text;
}

}  // namespace

std::optional<std::string> CanonicalAddress(std::string_view text) {
  std::optional<Literal> lit = ParseLiteral(text);
  if (!lit) return std::nullopt;
  return TextOf(*lit);
}

std::optional<std::string> DNSResolve(const Ports& ports, std::string_view host) {
  if (std::optional<std::string> own = CanonicalAddress(host)) return own;
  if (!ports.Resolve) return std::nullopt;
  base::Result<std::vector<std::string>> answer = ports.Resolve(host);
  if (!answer) return std::nullopt;
  std::optional<Literal> first_any;
  for (const std::string& entry : *answer) {
    std::optional<Literal> lit = ParseLiteral(entry);
    if (!lit) continue;
    if (lit->v4) return TextOf(*lit);
    if (!first_any) first_any = lit;
  }
  if (first_any) return TextOf(*first_any);
  return std::nullopt;
}

bool IsResolvable(const Ports& ports, std::string_view host) {
  return DNSResolve(ports, host).has_value();
}

LocalAnswer MyIPAddress(const Ports& ports) {
  if (ports.LocalAddress) {
    base::Result<std::string> own = ports.LocalAddress();
    if (own) {
      if (std::optional<std::string> text = CanonicalAddress(*own)) return {*text, true};
    }
  }
  return {"127.0.0.1", false};
}

bool IsInNet(const Ports& ports, std::string_view host, std::string_view pattern,
             std::string_view mask) {
  std::optional<std::string> resolved = DNSResolve(ports, host);
  if (!resolved) return false;
  std::optional<Literal> a = ParseLiteral(*resolved);
  std::optional<Literal> p = ParseLiteral(pattern);
  std::optional<Literal> m = ParseLiteral(mask);
  if (!a || !p || !m || !a->v4 || !p->v4 || !m->v4) return false;
  // IPv4 addresses sit in the last four of the sixteen bytes.
  for (std::size_t i = 12; i < 16; ++i) {
    if ((a->ip.bytes[i] & m->ip.bytes[i]) != (p->ip.bytes[i] & m->ip.bytes[i])) return false;
  }
  return true;
}

}  // namespace vantrel::core::pac
