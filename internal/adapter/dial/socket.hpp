// What the TCP and UDP diallers share: an address text turned into a socket
// address, and a connected non-blocking socket as a Stream.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "internal/adapter/dial/stream.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dial {

// The payload of a connect, read or write the network answered with an error
// (refused, unreachable, reset), for callers that classify it.
struct NetworkFailure {
  int error_number;
};

struct Endpoint {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

struct HostPort {
  std::string_view host;  // without brackets; a view into the address
  std::uint16_t port = 0;
};

// "host:port" or "[host]:port", the port a number up to 65535; the host is
// not checked.
base::Result<HostPort> SplitHostPort(std::string_view address);

// `address` is "a.b.c.d:port" or "[v6]:port" (a zone after "%" allowed, by
// interface name or number); a host name is refused, never looked up.
base::Result<Endpoint> EndpointOf(std::string_view address);

// Owns fd, a connected non-blocking socket; `network` ("tcp", "udp") and
// `address` word its errors. A datagram socket reads one datagram per Read.
std::unique_ptr<Stream> SocketStream(int fd, std::string network, std::string address);

// A failed call on a socket, as NetworkFailure: "connect: connection refused".
base::Error SocketFailure(std::string message, int error_number);

}  // namespace vantrel::adapter::dial
