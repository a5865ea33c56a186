/*
 * Checks the UDP stream from Socket against real loopback sockets. Peer plays the resolver: it
 * binds a port of the kernel's choosing and gives its address as text, which the tests pass to
 * Socket. They cover datagram boundaries, the refusals made before a socket exists, and the two
 * ways a read can fail: nobody at the port, and silence until the deadline.
 */
#include "internal/adapter/dns/socket.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "internal/adapter/dial/socket.hpp"

namespace vantrel::adapter::dns {
namespace {

using namespace std::chrono_literals;

// A bound loopback datagram socket standing for a resolver.
struct Peer {
  Peer() {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one, and getsockname reads it back for the
    // address text.
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t len = sizeof in;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &len);
    address = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
  }
  ~Peer() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    // Lets the destructor run after an explicit Close without closing a descriptor number that may
    // since belong to something else.
    fd = -1;
  }
  int fd;
  std::string address;
};

TEST(Socket, ReadsOneDatagramPerRead) {
  Peer peer;
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto stream = Socket(scope.ctx(), peer.address);
  ASSERT_TRUE(stream) << stream.error().Message();
  // Write returns an error, so false here means the query was sent.
  ASSERT_FALSE((*stream)->Write(scope.ctx(), "query"));
  char got[16];
  sockaddr_storage from{};
  socklen_t from_len = sizeof from;
  // The five bytes are "query"; the call also fills in the sender's address, which the replies
  // below are sent to.
  ASSERT_EQ(::recvfrom(peer.fd, got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &from_len),
            5);
  for (const char* reply : {"first", "second"}) {
    ::sendto(peer.fd, reply, std::strlen(reply), 0, reinterpret_cast<sockaddr*>(&from), from_len);
  }
  char buffer[64];
  // Both replies were sent before the first read, so a stream that joined datagrams would give
  // "firstsecond" here.
  for (const char* reply : {"first", "second"}) {
    auto n = (*stream)->Read(scope.ctx(), buffer);
    ASSERT_TRUE(n) << n.error().Message();
    EXPECT_EQ(std::string(buffer, *n), reply);
  }
}

TEST(Socket, RefusesAContextWithoutDeadline) {
  Peer peer;
  auto stream = Socket(base::Context::Background(), peer.address);
  ASSERT_FALSE(stream);
  EXPECT_TRUE(base::Is(stream.error(), ErrNoDeadline));
}

TEST(Socket, RefusesAName) {
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  EXPECT_FALSE(Socket(scope.ctx(), "localhost:53"));
}

TEST(Socket, APortWithNobodyIsANetworkFailureNotATimeout) {
  Peer peer;
  const std::string address = peer.address;
  // Closed once its address is known, which leaves a port that was just free and now has no socket
  // behind it.
  peer.Close();
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto stream = Socket(scope.ctx(), address);
  ASSERT_TRUE(stream) << stream.error().Message();
  // The send itself succeeds; the refusal comes back from the kernel afterwards and is reported by
  // the read.
  ASSERT_FALSE((*stream)->Write(scope.ctx(), "query"));
  char buffer[64];
  auto n = (*stream)->Read(scope.ctx(), buffer);
  ASSERT_FALSE(n);
  const auto* failure = base::As<dial::NetworkFailure>(n.error());
  ASSERT_NE(failure, nullptr) << n.error().Message();
  EXPECT_EQ(failure->error_number, ECONNREFUSED);
  EXPECT_EQ(n.error().Message(), "read udp " + address + ": connection refused");
}

TEST(Socket, AReadEndsWithTheDeadline) {
  // The peer is bound but never replies, so there is neither data nor a refusal, and only the 50ms
  // deadline can end the read.
  Peer peer;
  auto scope = base::WithTimeout(base::Context::Background(), 50ms);
  auto stream = Socket(scope.ctx(), peer.address);
  ASSERT_TRUE(stream) << stream.error().Message();
  char buffer[64];
  auto n = (*stream)->Read(scope.ctx(), buffer);
  ASSERT_FALSE(n);
  EXPECT_TRUE(base::Is(n.error(), base::DeadlineExceeded)) << n.error().Message();
}

}  // namespace
}  // namespace vantrel::adapter::dns
