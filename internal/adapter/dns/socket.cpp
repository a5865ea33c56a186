/*
 * Opens a UDP socket connected to an address and hands it over as a dial stream. The deadline, the
 * address and the state of the context are checked in that order before the socket is made, so
 * those refusals have no descriptor to release.
 */
#include "internal/adapter/dns/socket.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::dns {

const base::Error ErrNoDeadline = base::Error::New(
    "a query was to be sent with no deadline, and a socket that can block forever would outlive every budget this run has");

base::Result<std::unique_ptr<dial::Stream>> Socket(const base::Context& ctx,
                                                   std::string_view address) {
  if (!ctx.Deadline()) return base::Fail(ErrNoDeadline);
  auto endpoint = dial::EndpointOf(address);
  if (!endpoint) return base::Fail(endpoint.error());
  if (ctx.Done()) return base::Fail(base::Wrapf(ctx.Err(), "dial udp {}: {}", address, ctx.Err()));
  const int fd =
      ::socket(endpoint->storage.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return base::Fail(base::Errorf("dial udp {}: socket: {}", address, file::ErrnoText(errno)));
  auto stream = dial::SocketStream(fd, "udp", std::string(address));
  // For a datagram socket this sends nothing and only fixes the peer, so it can succeed with
  // nobody listening.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint->storage), endpoint->length) != 0) {
    // Copied at once, because building the message could change errno.
    const int error_number = errno;
    return base::Fail(
        dial::SocketFailure(fmt::format("dial udp {}: connect", address), error_number));
  }
  return stream;
}

}  // namespace vantrel::adapter::dns
