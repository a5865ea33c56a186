/*
 * Splits and parses address texts, and wraps a connected non-blocking socket as a stream. Reads
 * and writes try the system call first and wait for readiness under the context only when it would
 * block, so data already there is returned without a wait. Errors name the operation, network and
 * address; those the socket itself reports also carry the error number for callers to classify.
 */
#include "internal/adapter/dial/socket.hpp"

#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::adapter::dial {
namespace {

class FdStream final : public Stream {
 public:
  FdStream(int fd, std::string network, std::string address)
      : fd_(fd), network_(std::move(network)), address_(std::move(address)) {}
  ~FdStream() override { Close(); }

  base::Result<std::size_t> Read(const base::Context& ctx, std::span<char> buffer) override {
    while (true) {
      if (fd_ < 0) return base::Fail(Closed("read"));
      const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
      // 0 is passed on as the end of the stream, and also comes back for an empty buffer.
      if (n >= 0) return static_cast<std::size_t>(n);
      // Interrupted by a signal before anything was received, so the call is simply repeated.
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return base::Fail(Failed("read", errno));
      if (base::Error err = WaitReady(ctx, fd_, POLLIN)) return base::Fail(Ended("read", err));
    }
  }

  // Loops until all is sent; if the context ends or the socket fails midway, a first part may
  // already have gone out. Empty data succeeds without touching the socket.
  base::Error Write(const base::Context& ctx, std::string_view data) override {
    while (!data.empty()) {
      if (fd_ < 0) return Closed("write");
      // MSG_NOSIGNAL turns a write to a closed peer into EPIPE; otherwise SIGPIPE would by default
      // end the process.
      const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n >= 0) {
        // send may take only part: of 10 bytes with 4 accepted, the next round sends the other 6.
        data.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return Failed("write", errno);
      if (base::Error err = WaitReady(ctx, fd_, POLLOUT)) return Ended("write", err);
    }
    return {};
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close, such as the destructor's, do nothing; the number may by then belong to
    // another descriptor.
    fd_ = -1;
  }

  int Fd() const override { return fd_; }

 private:
  base::Error Closed(std::string_view op) const {
    return base::Errorf("{} {} {}: the connection is already closed", op, network_, address_);
  }
  base::Error Failed(std::string_view op, int error_number) const {
    return SocketFailure(fmt::format("{} {} {}", op, network_, address_), error_number);
  }
  // Wraps the cause, so a caller can still tell a deadline from a cancellation.
  base::Error Ended(std::string_view op, const base::Error& err) const {
    return base::Wrapf(err, "{} {} {}: {}", op, network_, address_, err);
  }

  int fd_;
  std::string network_;
  std::string address_;
};

}  // namespace

base::Result<HostPort> SplitHostPort(std::string_view address) {
  std::string_view host;
  std::string_view port;
  if (address.starts_with('[')) {
    // For "[::1]:80" the bracket closes at index 4, so the host is the 3 characters from index 1
    // and the port starts at index 6.
    const std::size_t close = address.find(']');
    if (close == std::string_view::npos || close + 1 >= address.size() || address[close + 1] != ':') {
      return base::Fail(base::Errorf("address {}: missing port in address", address));
    }
    host = address.substr(1, close - 1);
    port = address.substr(close + 2);
  } else {
    // The last colon separates the port, so an unbracketed "::1:80" splits into "::1" and 80.
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return base::Fail(base::Errorf("address {}: missing port in address", address));
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
  }
  unsigned number = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  // from_chars stops at the first non-digit, so "80x" is caught by the end check, "-1" by the
  // error code and "65536" by the range.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || number > 65535) {
    return base::Fail(base::Errorf("address {}: invalid port", address));
  }
  return HostPort{host, static_cast<std::uint16_t>(number)};
}

base::Result<Endpoint> EndpointOf(std::string_view address) {
  auto split = SplitHostPort(address);
  if (!split) return base::Fail(split.error());
  const std::string_view host = split->host;
  const std::uint16_t number = split->port;
  std::optional<base::IP> ip = base::ParseIP(host);
  if (!ip) {
    return base::Fail(base::Errorf(
        "{} is not an IP address with a port, and this dialler connects to addresses, never to names", address));
  }
  Endpoint e;
  if (ip->is4) {
    auto* in = reinterpret_cast<sockaddr_in*>(&e.storage);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<std::uint16_t>(number));
    std::memcpy(&in->sin_addr, ip->bytes.data() + 12, 4);
    e.length = sizeof(sockaddr_in);
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&e.storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(number));
    std::memcpy(&in6->sin6_addr, ip->bytes.data(), 16);
    if (!ip->zone.empty()) {
      unsigned scope = ::if_nametoindex(ip->zone.c_str());
      // An interface name is tried first; a zone such as "3" that names no interface is read as
      // its index.
      if (scope == 0) std::from_chars(ip->zone.data(), ip->zone.data() + ip->zone.size(), scope);
      in6->sin6_scope_id = scope;
    }
    e.length = sizeof(sockaddr_in6);
  }
  return e;
}

std::unique_ptr<Stream> SocketStream(int fd, std::string network, std::string address) {
  return std::make_unique<FdStream>(fd, std::move(network), std::move(address));
}

base::Error SocketFailure(std::string message, int error_number) {
  return base::Error::Typed(fmt::format("{}: {}", message, file::ErrnoText(error_number)),
                            NetworkFailure{error_number});
}

}  // namespace vantrel::adapter::dial
