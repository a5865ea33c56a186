// Test helper: a bound loopback socket, listening with the given backlog or
// not at all (then its port stands for a closed one).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vantrel::adapter::dial::testing {

struct Loopback {
  static constexpr int kClosed = -1;

  explicit Loopback(int backlog) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
    if (backlog != kClosed) ::listen(fd, backlog);
    socklen_t len = sizeof in;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &len);
    port = ntohs(in.sin_port);
    address = "127.0.0.1:" + std::to_string(port);
  }
  ~Loopback() { ::close(fd); }
  Loopback(const Loopback&) = delete;
  Loopback& operator=(const Loopback&) = delete;

  // A connection waits to be accepted.
  bool Pending() const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }

  int fd;
  int port;
  std::string address;
};

}  // namespace vantrel::adapter::dial::testing
