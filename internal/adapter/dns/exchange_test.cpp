/*
 * Runs the DNS exchange against a Python responder started as a child process. Each test gives
 * Responder a table of scripted answers and reads back the port it chose. Guarded then builds an
 * exchange whose dialers are redirected to that port. The guard sits outside the redirection, so
 * it still judges the port 53 addresses the program would use. Replies are decoded with
 * dnsmsg::Parse, and the responder's log shows which queries really arrived.
 */
#include "internal/adapter/dns/exchange.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/dns/socket.hpp"
#include "internal/adapter/file/temp_dir_for_test.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"

// POSIX leaves the declaration of environ to the program; it is passed on so that the child
// inherits this environment.
extern char** environ;

namespace vantrel::adapter::dns {
namespace {

using namespace std::chrono_literals;

// The bench's DNS responder on a spare loopback port, with its own table.
class Responder {
 public:
  // A constructor cannot return a failure, so any problem leaves port_ empty. Tests must therefore
  // check port() before they use it.
  explicit Responder(const std::string& table) {
    const std::string table_path = dir_.Write("table", table);
    log_ = dir_.At("log");
    const std::string script = VANTREL_SOURCE_DIR "/tests/e2e/lib/dnsd.py";
    std::vector<std::string> args = {"python3", script, "--port",   "0",
                                     "--log",   log_,   table_path, "127.0.0.1"};
    std::vector<char*> argv;
    // posix_spawnp wants mutable char pointers ended by a null. They point into args, which must
    // not change until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. The parent closes its own copy
    // after the spawn; otherwise fgets would never see the end of the pipe if the child died
    // early.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The value of pid_ is unspecified after a failed spawn, so it is reset to keep the destructor
    // from signalling some other process.
    if (::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The responder prints "ready PORT" once it listens.
    std::unique_ptr<FILE, int (*)(FILE*)> ready(::fdopen(out[0], "r"), ::fclose);
    char line[64] = {};
    unsigned port = 0;
    // fgets blocks until the responder has printed its line, so a test cannot send a query before
    // the port is open.
    if (ready && std::fgets(line, sizeof line, ready.get()) &&
        std::sscanf(line, "ready %u", &port) == 1) {
      port_ = std::to_string(port);
    }
  }
  ~Responder() {
    // The check matters because kill with -1 would signal every process this user may signal.
    // Waiting afterwards leaves no zombie and ensures that the port is free again.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& port() const { return port_; }
  std::string Log() const { return file::Slurp(log_); }

 private:
  file::TempDir dir_;
  std::string log_;
  pid_t pid_ = -1;
  std::string port_;
};

// `dial`, sent to `port` where the exchange asks for port 53.
dial::Dialer OnPort(std::string port, dial::Dialer dial = Socket) {
  return [port, dial](const base::Context& ctx, std::string_view address) {
    std::string moved(address.substr(0, address.rfind(':') + 1));
    return dial(ctx, moved + port);
  };
}

// Both dialers behind one guard, which tells `record` of every decision.
core::resolve::Exchange Guarded(const std::string& port, std::vector<std::string> allowed,
                                dial::Record record = {}) {
  auto set = std::make_shared<core::allowed::Targets>(core::allowed::New());
  // Entries name port 53, because the guard checks the address before OnPort changes it.
  for (const std::string& place : allowed) (void)set->Allow(place, core::allowed::Reason::Resolver);
  return Exchange(dial::Guarded(OnPort(port), set, record),
                  dial::Guarded(OnPort(port, dial::DialTCP), set, record));
}

std::vector<std::uint8_t> QueryFor(std::uint16_t id, const std::string& name) {
  // The result is dereferenced unchecked, so tests must pass names that can be encoded.
  return *core::dnsmsg::Query(id, name, core::dnsmsg::A);
}

TEST(Exchange, SkipsStrayDatagramsAndReturnsTheReply) {
  Responder dnsd("svc.bench.test A strays 2 addr 127.0.0.10\n");
  ASSERT_FALSE(dnsd.port().empty());
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto reply = Guarded(dnsd.port(), {"127.0.0.1:53"})(scope.ctx(), "127.0.0.1",
                                                      QueryFor(7, "svc.bench.test"));
  ASSERT_TRUE(reply) << reply.error().Message();
  // Parse is given the identifier and the question, so a stray returned by mistake would fail
  // here.
  auto message = core::dnsmsg::Parse(*reply, 7, "svc.bench.test", core::dnsmsg::A);
  ASSERT_TRUE(message) << message.error().Message();
  EXPECT_EQ(message->Addresses, std::vector<std::string>{"127.0.0.10"});
}

TEST(Exchange, StraysThenSilenceTimeOutAndAreCounted) {
  Responder dnsd("quiet.bench.test A strays 2 silent\n");
  ASSERT_FALSE(dnsd.port().empty());
  // The deadline is short because this test always waits it out in full.
  auto scope = base::WithTimeout(base::Context::Background(), 300ms);
  auto reply = Guarded(dnsd.port(), {"127.0.0.1:53"})(scope.ctx(), "127.0.0.1",
                                                      QueryFor(9, "quiet.bench.test"));
  ASSERT_FALSE(reply);
  EXPECT_TRUE(base::Is(reply.error(), core::resolve::ErrTimeout)) << reply.error().Message();
  EXPECT_TRUE(reply.error().Message().starts_with(
      "nothing came back before the deadline: read udp 127.0.0.1:"))
      << reply.error().Message();
  // The stray count is added after the timeout has been translated, so it ends the message while
  // base::Is still finds ErrTimeout.
  EXPECT_TRUE(reply.error().Message().ends_with(
      ", and 2 datagram(s) answering a different question arrived while waiting"))
      << reply.error().Message();
}

TEST(Exchange, NothingIsSentWithoutDeadlineOrPermission) {
  Responder dnsd("svc.bench.test A addr 127.0.0.10\nlast.bench.test A addr 127.0.0.11\n");
  ASSERT_FALSE(dnsd.port().empty());
  auto exchange = Guarded(dnsd.port(), {"127.0.0.1:53"});

  // The background context has no deadline, and the datagram dialler refuses to work without one.
  auto unbounded =
      exchange(base::Context::Background(), "127.0.0.1", QueryFor(1, "svc.bench.test"));
  ASSERT_FALSE(unbounded);
  EXPECT_TRUE(base::Is(unbounded.error(), ErrNoDeadline));

  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto refused = exchange(scope.ctx(), "127.0.0.2", QueryFor(2, "svc.bench.test"));
  ASSERT_FALSE(refused);
  EXPECT_TRUE(base::Is(refused.error(), core::resolve::ErrRefused));
  ASSERT_NE(base::As<dial::Refusal>(refused.error()), nullptr);
  EXPECT_EQ(refused.error().Message(),
            "this resolver is not in the set of places this run may connect to: connecting to "
            "127.0.0.2:53 was "
            "refused: it is not one of the places this run derived from the target, the addresses "
            "it resolved to, "
            "this machine's resolvers, the proxy, or the PAC file");

  // A name fails while the place is being worked out, before any dialler is called; no lookup is
  // attempted.
  auto named = exchange(scope.ctx(), "resolver.example", QueryFor(3, "svc.bench.test"));
  ASSERT_FALSE(named);
  EXPECT_TRUE(named.error().Message().starts_with(
      "\"resolver.example\" is not an address this program can send a query to: "));

  // A query that is answered is logged before its reply is sent, so the log
  // holds it alone when none of the above reached the responder.
  ASSERT_TRUE(exchange(scope.ctx(), "127.0.0.1", QueryFor(4, "last.bench.test")));
  EXPECT_EQ(dnsd.Log(), "udp 127.0.0.1 last.bench.test A\n");
}

TEST(Exchange, ATruncatedReplyIsAskedAgainOverTCPThroughTheGuard) {
  Responder dnsd("big.bench.test A truncate addr 127.0.0.10 127.0.0.11\n");
  ASSERT_FALSE(dnsd.port().empty());
  std::vector<std::string> decisions;
  // The recorder holds a reference to decisions, which must therefore outlive the exchange.
  auto exchange = Guarded(dnsd.port(), {"127.0.0.1:53"}, [&](std::string_view address, bool permitted) {
    decisions.push_back(std::string(address) + (permitted ? " permitted" : " refused"));
  });
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto reply = exchange(scope.ctx(), "127.0.0.1", QueryFor(11, "big.bench.test"));
  ASSERT_TRUE(reply) << reply.error().Message();
  auto message = core::dnsmsg::Parse(*reply, 11, "big.bench.test", core::dnsmsg::A);
  ASSERT_TRUE(message) << message.error().Message();
  EXPECT_FALSE(message->Truncated);
  EXPECT_EQ(message->Addresses, (std::vector<std::string>{"127.0.0.10", "127.0.0.11"}));
  // Two entries, one for the datagram and one for the TCP repeat, show that the second connection
  // passes the guard too.
  EXPECT_EQ(decisions, (std::vector<std::string>{"127.0.0.1:53 permitted", "127.0.0.1:53 permitted"}));
  EXPECT_EQ(dnsd.Log(), "udp 127.0.0.1 big.bench.test A\ntcp 127.0.0.1 big.bench.test A\n");
}

TEST(Exchange, WhenTheTCPQueryFailsTheTruncatedReplyStands) {
  Responder dnsd("big.bench.test A truncate addr 127.0.0.10 127.0.0.11\n");
  ASSERT_FALSE(dnsd.port().empty());
  auto set = std::make_shared<core::allowed::Targets>(core::allowed::New());
  (void)set->Allow("127.0.0.1:53", core::allowed::Reason::Resolver);
  // Nothing listens on TCP port 1: the second query is refused by the peer.
  auto exchange = Exchange(dial::Guarded(OnPort(dnsd.port()), set), dial::Guarded(OnPort("1", dial::DialTCP), set));
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto reply = exchange(scope.ctx(), "127.0.0.1", QueryFor(12, "big.bench.test"));
  ASSERT_TRUE(reply) << reply.error().Message();
  auto message = core::dnsmsg::Parse(*reply, 12, "big.bench.test", core::dnsmsg::A);
  ASSERT_TRUE(message) << message.error().Message();
  EXPECT_TRUE(message->Truncated);
  // One address instead of the table's two shows that this is the datagram's reply, and its
  // Truncated flag tells the caller that it is incomplete.
  EXPECT_EQ(message->Addresses, std::vector<std::string>{"127.0.0.10"});
}

TEST(Exchange, APortWithNobodyIsATransportErrorNotATimeout) {
  std::string closed;
  {
    // The inner block ends the responder and waits for it, which leaves a port number that was
    // just in use and now has no listener.
    Responder dnsd("");
    closed = dnsd.port();
  }
  ASSERT_FALSE(closed.empty());
  auto scope = base::WithTimeout(base::Context::Background(), 5s);
  auto reply =
      Guarded(closed, {"127.0.0.1:53"})(scope.ctx(), "127.0.0.1", QueryFor(5, "svc.bench.test"));
  ASSERT_FALSE(reply);
  EXPECT_FALSE(base::Is(reply.error(), core::resolve::ErrTimeout)) << reply.error().Message();
  const auto* failure = base::As<dial::NetworkFailure>(reply.error());
  ASSERT_NE(failure, nullptr) << reply.error().Message();
  // A datagram sent to a closed loopback port draws an ICMP port unreachable message, which a
  // connected UDP socket reports as ECONNREFUSED. The failure thus shows well before the 5 s
  // deadline.
  EXPECT_EQ(failure->error_number, ECONNREFUSED);
}

}  // namespace
}  // namespace vantrel::adapter::dns
