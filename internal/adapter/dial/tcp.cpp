#include "internal/adapter/dial/tcp.hpp"

#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::adapter::dial {
namespace {

class SocketStream final : public Stream {
 public:
  SocketStream(int fd, std::string address) : fd_(fd), address_(std::move(address)) {}
  ~SocketStream() override { Close(); }

  base::Result<std::size_t> Read(const base::Context& ctx, std::span<char> buffer) override {
    while (true) {
      if (fd_ < 0) return base::Fail(Closed("read"));
      const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return base::Fail(Failed("read", errno));
      if (base::Error err = WaitReady(ctx, fd_, POLLIN)) return base::Fail(Ended("read", err));
    }
  }

  base::Error Write(const base::Context& ctx, std::string_view data) override {
    while (!data.empty()) {
      if (fd_ < 0) return Closed("write");
      const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n >= 0) {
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
    fd_ = -1;
  }

  int Fd() const override { return fd_; }

 private:
  base::Error Closed(std::string_view op) const {
    return base::Errorf("{} tcp {}: the connection is already closed", op, address_);
  }
  base::Error Failed(std::string_view op, int error_number) const {
    return base::Error::Typed(fmt::format("{} tcp {}: {}", op, address_, file::ErrnoText(error_number)),
                              NetworkFailure{error_number});
  }
  base::Error Ended(std::string_view op, const base::Error& err) const {
    return base::Wrapf(err, "{} tcp {}: {}", op, address_, err);
  }

  int fd_;
  std::string address_;
};

struct Endpoint {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

base::Result<Endpoint> EndpointOf(std::string_view address) {
  std::string_view host;
  std::string_view port;
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close == std::string_view::npos || close + 1 >= address.size() || address[close + 1] != ':') {
      return base::Fail(base::Errorf("address {}: missing port in address", address));
    }
    host = address.substr(1, close - 1);
    port = address.substr(close + 2);
  } else {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return base::Fail(base::Errorf("address {}: missing port in address", address));
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
  }
  unsigned number = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || number > 65535) {
    return base::Fail(base::Errorf("address {}: invalid port", address));
  }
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
      if (scope == 0) std::from_chars(ip->zone.data(), ip->zone.data() + ip->zone.size(), scope);
      in6->sin6_scope_id = scope;
    }
    e.length = sizeof(sockaddr_in6);
  }
  return e;
}

base::Error ConnectError(std::string_view address, int error_number) {
  return base::Error::Typed(fmt::format("dial tcp {}: connect: {}", address, file::ErrnoText(error_number)),
                            NetworkFailure{error_number});
}

}  // namespace

base::Result<std::unique_ptr<Stream>> DialTCP(const base::Context& ctx, std::string_view address) {
  auto endpoint = EndpointOf(address);
  if (!endpoint) return base::Fail(endpoint.error());
  if (ctx.Done()) return base::Fail(base::Wrapf(ctx.Err(), "dial tcp {}: {}", address, ctx.Err()));
  const int fd = ::socket(endpoint->storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return base::Fail(base::Errorf("dial tcp {}: socket: {}", address, file::ErrnoText(errno)));
  auto stream = std::make_unique<SocketStream>(fd, std::string(address));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint->storage), endpoint->length) == 0) {
    return stream;
  }
  if (errno != EINPROGRESS) return base::Fail(ConnectError(address, errno));
  if (base::Error err = WaitReady(ctx, fd, POLLOUT)) {
    return base::Fail(base::Wrapf(err, "dial tcp {}: {}", address, err));
  }
  int error_number = 0;
  socklen_t size = sizeof(error_number);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error_number, &size) != 0) error_number = errno;
  if (error_number != 0) return base::Fail(ConnectError(address, error_number));
  return stream;
}

}  // namespace vantrel::adapter::dial
