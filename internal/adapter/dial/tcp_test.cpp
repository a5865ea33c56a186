/*
 * Exercises DialTCP against real loopback sockets, from a working conversation to each way a dial
 * or read can end early. The servers live in the test's own thread: a finished connect waits in
 * the listener's queue, so accept can follow the dial without a second thread. Failures are
 * checked both by message text and by the error that base::Is or base::As finds inside.
 */
#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/dial/loopback_test.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace vantrel::adapter::dial {
namespace {

using namespace std::chrono_literals;

using testing::Loopback;

TEST(DialTCP, ConnectsReadsAndWrites) {
  Loopback server(8);
  auto stream = DialTCP(base::Context::Background(), server.address);
  ASSERT_TRUE(stream) << stream.error().Message();
  const int peer = ::accept(server.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  // Write returns a base::Error that tests true when something failed, so EXPECT_FALSE means the
  // write succeeded.
  EXPECT_FALSE((*stream)->Write(base::Context::Background(), "ping"));
  char got[8] = {};
  ASSERT_EQ(::recv(peer, got, sizeof got, 0), 4);
  EXPECT_EQ(std::string(got, 4), "ping");
  ASSERT_EQ(::send(peer, "pong", 4, 0), 4);
  ::close(peer);
  char buffer[16];
  auto n = (*stream)->Read(base::Context::Background(), buffer);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(buffer, *n), "pong");
  // The peer has closed, yet its four bytes were still delivered first. Only the next read sees
  // the end of the stream, which is a successful result of 0 bytes and not an error.
  auto end = (*stream)->Read(base::Context::Background(), buffer);
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, 0u);
  (*stream)->Close();
  EXPECT_EQ((*stream)->Fd(), -1);
}

TEST(DialTCP, RefusedConnectCarriesItsErrorNumber) {
  Loopback closed(Loopback::kClosed);
  auto stream = DialTCP(base::Context::Background(), closed.address);
  ASSERT_FALSE(stream);
  EXPECT_EQ(stream.error().Message(), "dial tcp " + closed.address + ": connect: connection refused");
  // The message alone would not let a caller branch on the cause, so the errno must also be
  // reachable as a typed NetworkFailure.
  const NetworkFailure* failure = base::As<NetworkFailure>(stream.error());
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->error_number, ECONNREFUSED);
}

TEST(DialTCP, EndedContextConnectsNothing) {
  Loopback server(8);
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  scope.Cancel();
  auto cancelled = DialTCP(scope.ctx(), server.address);
  ASSERT_FALSE(cancelled);
  EXPECT_TRUE(base::Is(cancelled.error(), base::Canceled));
  // A timeout of zero has already run out when the dial starts, so this covers expiry where the
  // case above covers cancelling.
  base::CancelScope late = base::WithTimeout(base::Context::Background(), base::Duration::zero());
  auto expired = DialTCP(late.ctx(), server.address);
  ASSERT_FALSE(expired);
  EXPECT_TRUE(base::Is(expired.error(), base::DeadlineExceeded));
  ::fcntl(server.fd, F_SETFL, O_NONBLOCK);
  // The listener was made non-blocking just above, so with an empty queue accept fails at once
  // instead of hanging the test. A negative result shows that neither dial connected.
  EXPECT_LT(::accept(server.fd, nullptr, nullptr), 0);
}

TEST(DialTCP, BlockedReadReturnsWhenTheContextEnds) {
  Loopback server(8);
  auto stream = DialTCP(base::Context::Background(), server.address);
  ASSERT_TRUE(stream);
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  // The peer never sends, so only the cancel can end the read. The thread is declared after scope
  // and is therefore joined before scope is destroyed.
  std::jthread canceller([cancel = scope.Canceller()] {
    std::this_thread::sleep_for(50ms);
    cancel();
  });
  char buffer[4];
  auto n = (*stream)->Read(scope.ctx(), buffer);
  ASSERT_FALSE(n);
  EXPECT_TRUE(base::Is(n.error(), base::Canceled));

  // The same stream is read again, so a cancelled read must leave it usable, and this time the
  // deadline ends the wait.
  base::CancelScope timed = base::WithTimeout(base::Context::Background(), 30ms);
  auto late = (*stream)->Read(timed.ctx(), buffer);
  ASSERT_FALSE(late);
  EXPECT_TRUE(base::Is(late.error(), base::DeadlineExceeded));
}

TEST(DialTCP, DialsAddressesOnly) {
  struct Case {
    const char* address;
    const char* message;
  };
  // "[::1]" has colons but none after the bracket, so it counts as lacking a port; 70000 is above
  // 65535, the highest port.
  for (const Case& c : {
           Case{"localhost:80",
                "localhost:80 is not an IP address with a port, and this dialler connects to addresses, never to names"},
           Case{"127.0.0.1", "address 127.0.0.1: missing port in address"},
           Case{"[::1]", "address [::1]: missing port in address"},
           Case{"127.0.0.1:70000", "address 127.0.0.1:70000: invalid port"},
       }) {
    auto stream = DialTCP(base::Context::Background(), c.address);
    ASSERT_FALSE(stream) << c.address;
    EXPECT_EQ(stream.error().Message(), c.message);
  }
}

}  // namespace
}  // namespace vantrel::adapter::dial
