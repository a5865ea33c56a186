/*
 * Runs Ask against real loopback listeners and schemesOf against plain strings. RecordingProxy
 * plays the proxy on a thread of its own: it stores the request bytes, sends a canned reply and
 * closes, so a test can compare both sides of one exchange. Cases that need no answer use a bare
 * Loopback, either closed or never read from. A test has to call Join before it looks at the
 * recorded request, because the thread writes that string without a lock.
 */
#include "internal/adapter/proxyauth/proxyauth.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "internal/adapter/dial/loopback_test.hpp"

namespace vantrel::adapter::proxyauth {
namespace {

using namespace std::chrono_literals;
using core::proxy::Query;
using core::proxy::Unreached;
using core::report::ProxyAuthScheme;
using dial::testing::Loopback;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Order is kept, so one comparison checks schemes, realms and their sequence together.
Pairs pairsOf(const std::vector<ProxyAuthScheme>& schemes) {
  Pairs pairs;
  for (const ProxyAuthScheme& s : schemes) pairs.emplace_back(s.Scheme, s.Realm);
  return pairs;
}

// Takes one connection, keeps the request head it receives, answers with
// `reply` and hangs up.
class RecordingProxy {
 public:
  // The listener exists before the thread starts, so the address can be dialled as soon as the
  // constructor returns; a connection that comes before accept waits in the backlog.
  explicit RecordingProxy(std::string reply) : listener_(8) {
    thread_ = std::thread([this, reply = std::move(reply)] {
      const int peer = ::accept(listener_.fd, nullptr, nullptr);
      if (peer < 0) return;
      char buffer[4096];
      // TCP may deliver the head in pieces, so reading goes on until the blank line that ends it.
      // A client that closes early gives n == 0 and ends the loop.
      while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
      }
      for (std::size_t sent = 0; sent < reply.size();) {
        // MSG_NOSIGNAL turns a write to a client that has hung up into an error instead of a
        // SIGPIPE, which would end the whole test process.
        const ssize_t n = ::send(peer, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(peer);
    });
  }
  // A std::thread destroyed while still joinable terminates the process. After an explicit Join
  // the thread is no longer joinable, so this second call returns at once.
  ~RecordingProxy() { Join(); }
  void Join() {
    if (!thread_.joinable()) return;
    ::shutdown(listener_.fd, SHUT_RDWR);  // wakes an accept that got nothing
    thread_.join();
  }
  const std::string& address() const { return listener_.address; }

  std::string received;

 private:
  Loopback listener_;
  std::thread thread_;
};

dial::MayReach allowAll() {
  return [](std::string_view) { return base::Error{}; };
}

TEST(Ask, PutsTheQuestionAndKeepsStatusAndSchemes) {
  struct Case {
    Query query;
    std::string authority;
    std::string reply;
    std::string request;
    std::int64_t status;
    Pairs schemes;
  };
  // The second row spreads its challenges over two header lines, one of them in lower case, and
  // expects both in order. The third gets a 200: the proxy still counts as asked, with no schemes,
  // and the IPv6 authority keeps its brackets in both places of the request.
  const std::vector<Case> cases = {
      {Query::Connect,
       "example.test:8443",
       "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"Tiny\"\r\n\r\n",
       "CONNECT example.test:8443 HTTP/1.1\r\nHost: example.test:8443\r\n\r\n",
       407,
       {{"Basic", "Tiny"}}},
      {Query::AbsoluteForm,
       "example.test:80",
       "HTTP/1.0 407 x\r\nProxy-Authenticate: Negotiate\r\nVia: a\r\nproxy-authenticate: Basic realm=\"b\"\r\n\r\n",
       "HEAD http://example.test:80/ HTTP/1.1\r\nHost: example.test:80\r\nConnection: close\r\n\r\n",
       407,
       {{"Negotiate", ""}, {"Basic", "b"}}},
      {Query::Connect,
       "[2001:db8::1]:443",
       "HTTP/1.1 200 Connection established\r\n\r\n",
       "CONNECT [2001:db8::1]:443 HTTP/1.1\r\nHost: [2001:db8::1]:443\r\n\r\n",
       200,
       {}},
  };
  for (const Case& c : cases) {
    RecordingProxy proxy(c.reply);
    auto answer =
        Ask(allowAll(), 5s)(base::Context::Background(), {proxy.address(), c.query, c.authority});
    proxy.Join();
    EXPECT_EQ(proxy.received, c.request);
    EXPECT_TRUE(answer.Asked) << answer.Detail;
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(pairsOf(answer.Schemes), c.schemes) << c.reply;
    EXPECT_TRUE(answer.Detail.empty() && answer.Unreached.Empty());
  }
}

TEST(Ask, TellsWhyAProxyWasNotAsked) {
  Loopback closed(Loopback::kClosed);
  RecordingProxy garbage("SSH-2.0-OpenSSH_9.2\r\n\r\n");
  RecordingProxy huge("HTTP/1.1 407 x\r\nX-Pad: " + std::string(70000, 'p') + "\r\n\r\n");
  struct Case {
    std::string name;
    dial::MayReach mayReach;
    std::string endpoint;
    std::string detail;
    Unreached unreached;
  };
  // The closed port serves three rows. Dialling it gives the "dial failed" text, so the other
  // texts in the first and third rows show that the permission check decides before the dial. The
  // last two rows did get bytes back, so they leave `unreached` empty.
  const std::vector<Case> cases = {
      {"no check",
       {},
       closed.address,
       "no permission rule was supplied, so no proxy was asked whether it wants credentials, which is a gap in vantrel rather than anything about this machine",
       {}},
      {"no endpoint",
       allowAll(),
       "",
       "this run did not work out both which proxy to ask and which host and port to ask it about, which is a gap in vantrel rather than anything about this machine",
       {}},
      {"refused by rule",
       [](std::string_view a) { return dial::Refused(a); },
       closed.address,
       "vantrel did not ask this proxy, because its address is not one of the places this run derived from the question it was asked",
       {}},
      {"closed port", allowAll(), closed.address,
       "this proxy could not be reached: the dial failed", Unreached::Refused},
      {"not HTTP",
       allowAll(),
       garbage.address(),
       "this proxy answered with something vantrel could not read as an HTTP response",
       {}},
      {"head too long",
       allowAll(),
       huge.address(),
       "this proxy answered with something vantrel could not read as an HTTP response",
       {}},
  };
  for (const Case& c : cases) {
    auto answer = Ask(c.mayReach, 5s)(base::Context::Background(),
                                      {c.endpoint, Query::Connect, "example.test:443"});
    EXPECT_FALSE(answer.Asked) << c.name;
    EXPECT_EQ(answer.Detail, c.detail) << c.name;
    EXPECT_EQ(answer.Unreached, c.unreached) << c.name;
    EXPECT_EQ(answer.Status, 0) << c.name;
  }
}

TEST(Ask, ASilentProxyCostsItsTimeAndAnEndedRunIsNotSilence) {
  Loopback silent(8);  // connections complete in the backlog; nobody reads them
  const auto start = std::chrono::steady_clock::now();
  auto answer = Ask(allowAll(), 200ms)(base::Context::Background(),
                                       {silent.address, Query::Connect, "a:443"});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(
      answer.Detail,
      "this proxy accepted the connection and did not answer within the time this run allows");
  EXPECT_EQ(answer.Unreached, Unreached::Silent);
  EXPECT_GE(took, 200ms);
  EXPECT_LT(took, 2s);

  // The run's own deadline coming first is still a time-out.
  base::CancelScope layer = base::WithTimeout(base::Context::Background(), 100ms);
  auto late = Ask(allowAll(), 10s)(layer.ctx(), {silent.address, Query::Connect, "a:443"});
  EXPECT_EQ(late.Unreached, Unreached::Silent);

  // A cancelled run says nothing about the proxy, so the answer is neither asked nor Silent. The
  // 10s bound keeps the question open until the other thread cancels after 100ms.
  base::CancelScope run = base::WithCancel(base::Context::Background());
  std::thread stop([&] {
    std::this_thread::sleep_for(100ms);
    run.Cancel();
  });
  auto ended = Ask(allowAll(), 10s)(run.ctx(), {silent.address, Query::Connect, "a:443"});
  stop.join();
  EXPECT_FALSE(ended.Asked);
  EXPECT_TRUE(ended.Unreached.Empty());
}

TEST(SchemesOf, ReadsSchemeAndRealmOfEachChallenge) {
  struct Case {
    std::vector<std::string> lines;
    Pairs schemes;
  };
  // The Negotiate token ends in "=" but has a blank before it, so it is not taken for a parameter.
  // Digest has an empty realm because its realm stands in a later piece than the scheme. The NTLM
  // row has two lines and gives three challenges in order, with REALM matched in upper case.
  const std::vector<Case> cases = {
      {{R"(Basic realm="corp, west", charset="UTF-8")"}, {{"Basic", "corp, west"}}},
      {{"Negotiate"}, {{"Negotiate", ""}}},
      {{"Negotiate YIIBhgYGKwYBBQUCoIIBejCCAXagMDAuBgkqhkiC9xIBAgI="}, {{"Negotiate", ""}}},
      {{R"(Digest nonce="abc", realm="r")"}, {{"Digest", ""}}},
      {{R"(NTLM, Basic REALM="x \"y\"")", "Bearer"},
       {{"NTLM", ""}, {"Basic", "x \"y\""}, {"Bearer", ""}}},
      {{R"(Basic realm="a\", b")"}, {{"Basic", "a\", b"}}},
      {{" , ", ""}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(pairsOf(schemesOf(c.lines)), c.schemes) << c.lines.front();
}

}  // namespace
}  // namespace vantrel::adapter::proxyauth
