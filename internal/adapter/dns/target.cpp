/*
 * Adds port 53 to a resolver's text, either after parsing it and rewriting the address, or to the
 * text just as it stands.
 */
#include "internal/adapter/dns/target.hpp"

#include "internal/base/ip.hpp"

namespace vantrel::adapter::dns {

base::Result<std::string> Target(std::string_view resolver) {
  std::optional<base::IP> ip = base::ParseIP(resolver);
  if (!ip) return base::Fail(base::Error::New("it reads as neither an IPv4 nor an IPv6 address"));
  return base::JoinHostPort(base::IPText(*ip), kDNSPort);
}

std::string RawTarget(std::string_view resolver) {
  // Nothing is parsed here, so a name passes too: resolver.example becomes resolver.example:53,
  // and ::1 becomes [::1]:53.
  if (resolver.find(':') == std::string_view::npos)
    return std::string(resolver) + ":" + std::string(kDNSPort);
  return "[" + std::string(resolver) + "]:" + std::string(kDNSPort);
}

std::vector<std::string> PlatformFallbackResolvers() {
  return {RawTarget("127.0.0.1"), RawTarget("::1")};
}

}  // namespace vantrel::adapter::dns
