/*
 * Exercises the guarded connect against real listeners on the loopback address, and Classify and
 * Target against tables of cases. The connect tests read the outcome from the returned error and,
 * where it matters, ask the listener whether a connection is waiting, which shows whether anything
 * was dialled.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "internal/adapter/dial/loopback_test.hpp"
#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/tcp/tcp.hpp"

namespace vantrel::adapter::tcp {
namespace {

using namespace std::chrono_literals;

using dial::testing::Loopback;

// An empty error means no objection, so this rule permits each place it is asked about.
dial::MayReach Everything() {
  return [](std::string_view) { return base::Error(); };
}

TEST(Connect, ConnectsToAListener) {
  Loopback server(8);
  auto connection = Connect(Everything())(base::Context::Background(), "127.0.0.1", server.port);
  ASSERT_TRUE(connection) << connection.error().Message();
  // The listener has not accepted anything; a waiting connection shows that the dial reached it.
  EXPECT_TRUE(server.Pending());
  (*connection)->Close();
}

TEST(Connect, ClosedPortIsRefused) {
  Loopback closed(Loopback::kClosed);
  auto connection = Connect(Everything())(base::Context::Background(), "127.0.0.1", closed.port);
  ASSERT_FALSE(connection);
  EXPECT_TRUE(base::Is(connection.error(), core::tcp::ErrRefused)) << connection.error().Message();
}

TEST(Connect, FullAcceptQueueTimesOut) {
  // Backlog 0 holds one connection; SYNs after it are dropped unanswered.
  Loopback server(0);
  auto first = Connect(Everything())(base::Context::Background(), "127.0.0.1", server.port);
  ASSERT_TRUE(first) << first.error().Message();
  // Only the second attempt gets a deadline. The scope has to stay alive while its context is in
  // use by the dial below.
  base::CancelScope attempt = base::WithTimeout(base::Context::Background(), 200ms);
  const auto start = std::chrono::steady_clock::now();
  auto second = Connect(Everything())(attempt.ctx(), "127.0.0.1", server.port);
  ASSERT_FALSE(second);
  EXPECT_TRUE(base::Is(second.error(), core::tcp::ErrTimeout)) << second.error().Message();
  // The wide margin over 200 ms allows for a slow machine, yet still shows that the context's
  // deadline ended the wait and not the system's own, much longer retries.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Five ways to be turned away before the dial, all giving the same error: a rule that refuses, no
// rule at all, a host name in place of an address, and a port just below and just above the valid
// range.
TEST(Connect, RefusedByRuleDialsNothing) {
  Loopback server(8);
  std::vector<std::string> asked;
  // Records each place it is asked about, so the test can compare the exact text handed to the
  // rule.
  dial::MayReach refuseAll = [&](std::string_view place) {
    asked.emplace_back(place);
    return dial::Refused(place);
  };
  struct Case {
    dial::MayReach check;
    std::string address;
    int port;
  };
  const Case cases[] = {
      {refuseAll, "127.0.0.1", server.port},
      {{}, "127.0.0.1", server.port},
      {Everything(), "localhost", server.port},
      {Everything(), "127.0.0.1", 0},
      {Everything(), "127.0.0.1", 65536},
  };
  for (const Case& c : cases) {
    auto connection = Connect(c.check)(base::Context::Background(), c.address, c.port);
    ASSERT_FALSE(connection);
    EXPECT_TRUE(base::Is(connection.error(), core::tcp::ErrRefusedByRule)) << c.address << " " << c.port;
  }
  // Only the first case uses the recording rule, so one entry is expected, with address and port
  // joined.
  EXPECT_EQ(asked, std::vector<std::string>{"127.0.0.1:" + std::to_string(server.port)});
  // Nothing waits at the listener, though the first two cases named its real address and port.
  EXPECT_FALSE(server.Pending());
}

TEST(Classify, ErrnoAndDeadline) {
  struct Case {
    base::Error err;
    base::Error want;
  };
  // The message is the same for each errno, so only the number carried in the failure can decide
  // the result.
  auto failure = [](int n) { return base::Error::Typed("dial tcp: connect: x", dial::NetworkFailure{n}); };
  // Besides the listed numbers, the table covers one that falls to the default (EMFILE), a failure
  // and a deadline inside a wrapper, a cancellation, and an error with no errno at all.
  const Case cases[] = {
      {failure(ECONNREFUSED), core::tcp::ErrRefused},
      {failure(ECONNRESET), core::tcp::ErrReset},
      {failure(ECONNABORTED), core::tcp::ErrReset},
      {failure(EPIPE), core::tcp::ErrReset},
      {failure(ETIMEDOUT), core::tcp::ErrTimeout},
      {failure(EHOSTUNREACH), core::tcp::ErrUnreachable},
      {failure(ENETUNREACH), core::tcp::ErrUnreachable},
      {failure(ENETDOWN), core::tcp::ErrUnreachable},
      {failure(EHOSTDOWN), core::tcp::ErrUnreachable},
      {failure(EADDRNOTAVAIL), core::tcp::ErrUnreachable},
      {failure(EACCES), core::tcp::ErrUnreachable},
      {failure(EPERM), core::tcp::ErrUnreachable},
      {failure(EINVAL), core::tcp::ErrUnreachable},
      {failure(EMFILE), core::tcp::ErrReset},
      {base::Wrapf(failure(ECONNREFUSED), "outer: {}", "x"), core::tcp::ErrRefused},
      {base::Wrapf(base::DeadlineExceeded, "dial tcp: {}", base::DeadlineExceeded), core::tcp::ErrTimeout},
      {base::Canceled, core::tcp::ErrReset},
      {base::Error::New("something else"), core::tcp::ErrReset},
  };
  for (const Case& c : cases) {
    // SameAs asks for the core::tcp error itself, not for one that merely wraps it.
    EXPECT_TRUE(Classify(c.err).SameAs(c.want)) << c.err.Message() << " gave " << Classify(c.err).Message();
  }
}

// Different spellings of an address must give one place text: 2001:DB8:0:0::1 comes out as
// 2001:db8::1, in brackets so that its colons stay apart from the port's. A zone such as %eth0 is
// kept.
TEST(Target, CanonicalPlaceOrRefusal) {
  struct Case {
    std::string address;
    int port;
    std::string want;  // the place, or the error's text
  };
  // The ports 65535, 0 and 65536 mark the edges of the range. An address that already has a port
  // attached is refused as a whole, not split.
  const Case cases[] = {
      {"192.0.2.1", 443, "192.0.2.1:443"},
      {"2001:DB8:0:0::1", 8443, "[2001:db8::1]:8443"},
      {"fe80::1%eth0", 80, "[fe80::1%eth0]:80"},
      {"::1", 65535, "[::1]:65535"},
      {"192.0.2.1", 0, "0 is not a port"},
      {"192.0.2.1", 65536, "65536 is not a port"},
      {"example.com", 443, "\"example.com\" is not an IP address"},
      {"192.0.2.1:443", 443, "\"192.0.2.1:443\" is not an IP address"},
  };
  for (const Case& c : cases) {
    auto got = Target(c.address, c.port);
    // One column serves both outcomes: the place on success, else the error's text, so the wording
    // of the refusals is fixed here too.
    EXPECT_EQ(got ? *got : got.error().Message(), c.want);
  }
}

}  // namespace
}  // namespace vantrel::adapter::tcp
