/*
 * Resolves a host name with getaddrinfo on a detached thread and brings the result back as IP
 * values. The caller and the thread share one result object, which the caller reads only after the
 * work has returned. If the context ends first, the thread keeps its share and the caller never
 * looks at it.
 */
#include "internal/adapter/dial/lookup_host.hpp"

#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "internal/adapter/dial/detached.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::dial {
namespace {

// What the lookup thread leaves behind; it owns nothing of the caller's.
struct Found {
  int code = 0;
  int systemError = 0;
  std::vector<base::IP> addresses;
};

std::optional<base::IP> addressOf(const sockaddr* sa) {
  if (sa->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    return base::IPFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(&in->sin_addr), 4));
  }
  // Other address families yield nothing, and lookUp skips them.
  if (sa->sa_family != AF_INET6) return std::nullopt;
  const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
  std::optional<base::IP> ip = base::IPFromBytes(std::span(in6->sin6_addr.s6_addr, 16));
  char zone[IF_NAMESIZE] = {};
  if (ip && in6->sin6_scope_id != 0) {
    // The interface's name if the index has one, else the number as text: scope 3 without an
    // interface becomes "3".
    ip->zone = ::if_indextoname(in6->sin6_scope_id, zone) ? zone : std::to_string(in6->sin6_scope_id);
    // EndpointOf picks the socket address by this flag, and only its IPv6 branch carries a zone.
    ip->is4 = false;
  }
  return ip;
}

void lookUp(const std::string& host, LookupHints hints, Found& found) {
  addrinfo want{};
  want.ai_family = hints.family;
  want.ai_socktype = hints.socktype;
  want.ai_flags = hints.flags;
  addrinfo* list = nullptr;
  found.code = ::getaddrinfo(host.c_str(), nullptr, &want, &list);
  // errno belongs to the thread, so it must be saved here; it has meaning only with EAI_SYSTEM.
  found.systemError = errno;
  // On failure no list was handed out, so there is nothing to free.
  if (found.code != 0) return;
  for (const addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
    if (std::optional<base::IP> ip = addressOf(ai->ai_addr)) found.addresses.push_back(std::move(*ip));
  }
  ::freeaddrinfo(list);
}

base::Error failure(const std::string& host, const Found& found) {
  const std::string why =
      found.code == EAI_SYSTEM ? file::ErrnoText(found.systemError) : std::string(::gai_strerror(found.code));
  return base::Error::Typed(fmt::format("looking up {} failed: {}", base::Quote(host), why),
                            LookupFailure{found.code, found.systemError});
}

}  // namespace

base::Result<std::vector<base::IP>> LookupHost(const base::Context& ctx, const std::string& host,
                                               LookupHints hints) {
  auto found = std::make_shared<Found>();
  // Everything is captured by value, because the thread may outlive this call and its arguments.
  base::Error err = RunDetached(ctx, [found, host, hints] { lookUp(host, hints, *found); });
  if (err) return base::Fail(base::Wrapf(err, "looking up {} was given up: {}", base::Quote(host), err));
  if (found->code != 0) return base::Fail(failure(host, *found));
  return std::move(found->addresses);
}

}  // namespace vantrel::adapter::dial
