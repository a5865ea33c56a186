/*
 * Turns a place into a connected stream: permission is asked first, on the text as written, and
 * only then is it split into host and port. An IP literal is dialled directly; a name is looked up
 * and its addresses are tried one after another under the same context.
 */
#include "internal/adapter/dial/by_name.hpp"

#include <string>

#include "internal/adapter/dial/lookup_host.hpp"
#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/dial/tcp.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::adapter::dial {
namespace {

base::Result<std::unique_ptr<Stream>> dialEach(const base::Context& ctx, std::string_view address,
                                               const std::vector<base::IP>& ips,
                                               std::uint16_t port) {
  base::Error first;
  for (const base::IP& ip : ips) {
    auto stream = DialTCP(ctx, base::JoinHostPort(base::IPText(ip), std::to_string(port)));
    if (stream) return stream;
    // Only the first failure is kept; an empty `first` after the loop therefore means there was no
    // address to try.
    if (!first) first = stream.error();
    // Once the context has ended, further dials could only fail too.
    if (ctx.Done()) break;
  }
  if (!first) return base::Fail(base::Errorf("dial tcp {}: the name has no address", address));
  return base::Fail(first);
}

}  // namespace

Dialer ByName(MayReach mayReach) {
  return [mayReach = std::move(mayReach)](
             const base::Context& ctx,
             std::string_view address) -> base::Result<std::unique_ptr<Stream>> {
    if (!mayReach) return base::Fail(Refused(address));
    if (base::Error refused = mayReach(address)) return base::Fail(refused);
    auto split = SplitHostPort(address);
    if (!split) return base::Fail(split.error());
    if (base::ParseIP(split->host)) return DialTCP(ctx, address);
    auto ips = LookupHost(ctx, std::string(split->host));
    if (!ips) return base::Fail(base::Wrapf(ips.error(), "dial tcp {}: {}", address, ips.error()));
    return dialEach(ctx, address, *ips, split->port);
  };
}

}  // namespace vantrel::adapter::dial
