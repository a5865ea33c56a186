/*
 * Opens a TCP connection without blocking beyond the context: the connect is started on a
 * non-blocking socket, writability is awaited, and the socket is then asked how the attempt ended.
 * Only numeric addresses are accepted.
 */
#include "internal/adapter/dial/tcp.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::dial {
namespace {

base::Error ConnectError(std::string_view address, int error_number) {
  return SocketFailure(fmt::format("dial tcp {}: connect", address), error_number);
}

}  // namespace

base::Result<std::unique_ptr<Stream>> DialTCP(const base::Context& ctx, std::string_view address) {
  auto endpoint = EndpointOf(address);
  if (!endpoint) return base::Fail(endpoint.error());
  if (ctx.Done()) return base::Fail(base::Wrapf(ctx.Err(), "dial tcp {}: {}", address, ctx.Err()));
  const int fd = ::socket(endpoint->storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return base::Fail(base::Errorf("dial tcp {}: socket: {}", address, file::ErrnoText(errno)));
  // The stream owns the descriptor from here on, so every later return closes it or hands it over.
  auto stream = SocketStream(fd, "tcp", std::string(address));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint->storage), endpoint->length) == 0) {
    return stream;
  }
  // EINPROGRESS means that the handshake is under way; other errors are final.
  if (errno != EINPROGRESS) return base::Fail(ConnectError(address, errno));
  if (base::Error err = WaitReady(ctx, fd, POLLOUT)) {
    return base::Fail(base::Wrapf(err, "dial tcp {}: {}", address, err));
  }
  // Writable means only that the attempt is over; SO_ERROR tells whether it succeeded (0) or, for
  // example, was refused.
  int error_number = 0;
  socklen_t size = sizeof(error_number);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error_number, &size) != 0) error_number = errno;
  if (error_number != 0) return base::Fail(ConnectError(address, error_number));
  return stream;
}

}  // namespace vantrel::adapter::dial
