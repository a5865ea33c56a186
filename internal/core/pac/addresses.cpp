/*
 * Answers the address questions of a proxy script. DNSResolve carries the lookup rules, and
 * IsResolvable and IsInNet build on it, so a failed lookup makes both false. Addresses are parsed
 * and written out again, which gives callers one spelling.
 */
#include "internal/base/ip.hpp"
#include "internal/core/pac/helpers.hpp"

namespace vantrel::core::pac {

std::optional<std::string> CanonicalAddress(std::string_view text) {
  std::optional<base::IP> ip = base::ParseAddr(text);
  if (!ip) return std::nullopt;
  return base::IPText(*ip);
}

std::optional<std::string> DNSResolve(const Ports& ports, std::string_view host) {
  if (std::optional<std::string> own = CanonicalAddress(host)) return own;
  if (!ports.Resolve) return std::nullopt;
  base::Result<std::vector<std::string>> answer = ports.Resolve(host);
  if (!answer) return std::nullopt;
  std::optional<base::IP> first_any;
  for (const std::string& entry : *answer) {
    std::optional<base::IP> ip = base::ParseAddr(entry);
    if (!ip) continue;
    if (ip->is4) return base::IPText(*ip);
    if (!first_any) first_any = ip;
  }
  if (first_any) return base::IPText(*first_any);
  return std::nullopt;
}

bool IsResolvable(const Ports& ports, std::string_view host) {
  return DNSResolve(ports, host).has_value();
}

LocalAnswer MyIPAddress(const Ports& ports) {
  if (ports.LocalAddress) {
    base::Result<std::string> own = ports.LocalAddress();
    if (own) {
      // Text that does not parse as an address falls through to the loopback answer, just like a
      // failed call.
      if (std::optional<std::string> text = CanonicalAddress(*own)) return {*text, true};
    }
  }
  return {"127.0.0.1", false};
}

bool IsInNet(const Ports& ports, std::string_view host, std::string_view pattern,
             std::string_view mask) {
  std::optional<std::string> resolved = DNSResolve(ports, host);
  if (!resolved) return false;
  std::optional<base::IP> a = base::ParseAddr(*resolved);
  std::optional<base::IP> p = base::ParseAddr(pattern);
  std::optional<base::IP> m = base::ParseAddr(mask);
  if (!a || !p || !m || !a->is4 || !p->is4 || !m->is4) return false;
  // IPv4 addresses sit in the last four of the sixteen bytes.
  for (std::size_t i = 12; i < 16; ++i) {
    if ((a->bytes[i] & m->bytes[i]) != (p->bytes[i] & m->bytes[i])) return false;
  }
  return true;
}

}  // namespace vantrel::core::pac
