/*
 * Exercises script fetching against real loopback sockets, with a one-connection server on its own
 * thread that replays canned reply pieces. The tests build a fetcher whose permission rule admits
 * one address, call it, and compare either the body or the exact failure sentence. Tests that look
 * at what the client sent join the server first, because the request is filled in by the server's
 * thread. The last test swaps the network for a stub fetcher and a recording evaluator to check
 * how the two are chained.
 */
#include "internal/adapter/pac/fetch.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "internal/adapter/dial/loopback_test.hpp"

namespace vantrel::adapter::pac {
namespace {

using namespace std::chrono_literals;
using dial::testing::Loopback;

// Takes one connection, keeps the request head, writes each piece of the
// reply in turn and hangs up.
class Server {
 public:
  // The thread starts in the constructor body, after the listener exists, so a client can connect
  // as soon as the object is built.
  explicit Server(std::vector<std::string> pieces) : listener_(8) {
    thread_ = std::thread([this, pieces = std::move(pieces)] {
      const int peer = ::accept(listener_.fd, nullptr, nullptr);
      // Reached when Join shuts the listener down before any client has come; the request then
      // stays empty.
      if (peer < 0) return;
      char buffer[4096];
      // The head may arrive in several reads, so bytes are gathered until the blank line that ends
      // it; a client that hangs up early ends the loop too.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      for (const std::string& piece : pieces) {
        // A client that has read enough may close while pieces remain. MSG_NOSIGNAL turns that
        // into a failed send instead of a SIGPIPE that would end the test program.
        if (::send(peer, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
      }
      ::close(peer);
    });
  }
  explicit Server(std::string reply) : Server(std::vector<std::string>{std::move(reply)}) {}
  ~Server() { Join(); }
  // Shutting the listener down wakes an accept that no client will satisfy; without it the join
  // would hang. A second call does nothing, so a test may join early and leave the destructor to
  // run as usual.
  void Join() {
    if (!thread_.joinable()) return;
    ::shutdown(listener_.fd, SHUT_RDWR);
    thread_.join();
  }
  std::string URL(std::string_view path = "/p.pac") const {
    return "http://" + listener_.address + std::string(path);
  }
  const std::string& address() const { return listener_.address; }

  // Written by the server thread without a lock: read it after Join and not before.
  std::string request;

 private:
  Loopback listener_;
  std::thread thread_;
};

// An empty error means the address may be reached. The comparison is on the whole "host:port"
// text, so the right host on another port is refused.
dial::MayReach Only(std::string place) {
  return [place](std::string_view address) -> base::Error {
    if (address == place) return {};
    return dial::Refused(address);
  };
}

// Success gives the empty string, which lets tables use an empty error column for the rows that
// should work.
std::string Sentence(const base::Result<std::string>& r) { return r ? "" : r.error().Message(); }

TEST(PACTarget, GivesThePlaceOrSaysWhyThereIsNone) {
  struct Case {
    std::string url, place, error;
  };
  // The rows pin the edges: user information is dropped while the host keeps its case, an empty
  // port after the colon means the scheme's default, ports 0 and 65536 fall just outside the valid
  // range, and a control byte is shown escaped in the sentence.
  const std::vector<Case> cases = {
      {"http://wpad.example/proxy.pac", "wpad.example:80", ""},
      {"https://wpad.example/proxy.pac", "wpad.example:443", ""},
      {"HTTP://u:p@Wpad.example:8080/p", "Wpad.example:8080", ""},
      {"http://[2001:db8::1]/p.pac", "[2001:db8::1]:80", ""},
      {"http://h:/p.pac", "h:80", ""},
      {"ftp://h/p.pac", "",
       "vantrel fetches an automatic configuration script over http or https and over nothing else"},
      {"file:///etc/p.pac", "",
       "vantrel fetches an automatic configuration script over http or https and over nothing else"},
      {"http:///p.pac", "",
       "\"http:///p.pac\" names no host, so there is nowhere to fetch an automatic configuration script from"},
      {"http://h:0/p.pac", "", "\"http://h:0/p.pac\" asks for port \"0\", which is not a port"},
      {"http://h:65536/p.pac", "", "\"http://h:65536/p.pac\" asks for port \"65536\", which is not a port"},
      {"http://h\x01/p.pac", "",
       "\"http://h\\x01/p.pac\" is not an address an automatic configuration script could be fetched from"},
  };
  for (const Case& c : cases) {
    auto place = Target(c.url);
    EXPECT_EQ(place.value_or(""), c.place) << c.url;
    EXPECT_EQ(Sentence(place), c.error) << c.url;
  }
  // Matching text alone would not show that callers can recognise this error, so its identity is
  // checked as well.
  EXPECT_TRUE(base::Is(Target("ftp://h/").error(), ErrSchemeRefused));
}

TEST(Fetch, ReadsTheBodyHoweverItIsFramed) {
  struct Case {
    std::vector<std::string> reply;
    std::string body;
  };
  // Content-Length drops the surplus after five bytes; the chunks of 3 and 2 bytes join up with
  // the ";x=y" extension ignored; with no length the body runs until the server closes; and an
  // empty body is a valid script text, not a failure. Several replies are split to show that piece
  // boundaries do not matter.
  const std::vector<Case> cases = {
      {{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more"}, "hello"},
      {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n", "2\r\nlo\r\n0\r\n\r\n"},
       "hello"},
      {{"HTTP/1.0 200 OK\r\n\r\nhel", "lo"}, "hello"},
      {{"HTTP/1.1 200 OK\r\n", "Content-Length: 0\r\n\r\n"}, ""},
  };
  for (const Case& c : cases) {
    Server server(c.reply);
    auto script = Fetch(Only(server.address()), 100)(base::Context::Background(), server.URL());
    // A failure is wrapped in angle brackets so it cannot pass for the empty body that the last
    // row expects.
    EXPECT_EQ(script.value_or("<" + Sentence(script) + ">"), c.body) << c.reply.front();
  }
}

TEST(Fetch, StopsOneBytePastTheLimit) {
  const std::string big(64, 'x');
  // The same 64 bytes under each framing, since each ends its body by a different rule. The chunk
  // size 40 is hexadecimal for 64.
  for (const std::string& reply :
       {"HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + big, "HTTP/1.1 200 OK\r\n\r\n" + big,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + big + "\r\n0\r\n\r\n"}) {
    Server server(reply);
    auto script = Fetch(Only(server.address()), 10)(base::Context::Background(), server.URL());
    EXPECT_EQ(script.value_or(""), std::string(11, 'x')) << reply.substr(0, 40);
  }
  // A body of exactly the limit comes back whole with no extra byte, which is how it differs from
  // an oversized one.
  Server exact("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + std::string(10, 'x'));
  EXPECT_EQ(Fetch(Only(exact.address()), 10)(base::Context::Background(), exact.URL()).value_or(""),
            std::string(10, 'x'));
}

// The entire request head is compared, so an added header such as Authorization would fail the
// test. The user information and the fragment must vanish, while the query and the %20 go out as
// written.
TEST(Fetch, AsksPlainlyAndNeverSendsCredentials) {
  Server server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const std::string url = "http://alice:secret@" + server.address() + "/dir/p%20q.pac?v=1#frag";
  auto script = Fetch(Only(server.address()), 100)(base::Context::Background(), url);
  server.Join();
  EXPECT_EQ(script.value_or(""), "ok");
  EXPECT_EQ(server.request, "GET /dir/p%20q.pac?v=1 HTTP/1.1\r\nHost: " + server.address() +
                                "\r\nUser-Agent: vantrel\r\nConnection: close\r\n\r\n");
}

TEST(Fetch, EveryAnswerButOneOKIsASentence) {
  struct Case {
    std::string reply, error;
  };
  // Redirects carrying a Location get their own sentence, absolute or relative alike, and a 302
  // without one is reported by its number. The last five rows break the framing or the protocol
  // itself: a body shorter than promised, an unreadable length or chunk size, a reply that is not
  // HTTP, and no reply at all.
  const std::vector<Case> cases = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!",
       "the server answered 404 rather than 200, so there was no script to read"},
      {"HTTP/1.1 302 Found\r\nLocation: http://elsewhere.example/p.pac\r\n\r\n",
       "the server answered with a redirect, and vantrel does not follow one to fetch an automatic configuration script"},
      {"HTTP/1.1 308 Permanent Redirect\r\nLocation: /q.pac\r\n\r\n",
       "the server answered with a redirect, and vantrel does not follow one to fetch an automatic configuration script"},
      {"HTTP/1.1 302 Found\r\n\r\n", "the server answered 302 rather than 200, so there was no script to read"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", "the automatic configuration script could not be fetched"},
      {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nshort", "the automatic configuration script could not be fetched"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "the automatic configuration script could not be fetched"},
      {"SSH-2.0-OpenSSH\r\n\r\n", "the automatic configuration script could not be fetched"},
      {"", "the automatic configuration script could not be fetched"},
  };
  for (const Case& c : cases) {
    Server server(c.reply);
    auto script = Fetch(Only(server.address()), 100)(base::Context::Background(), server.URL());
    EXPECT_EQ(Sentence(script), c.error) << c.reply;
  }
  Server redirect("HTTP/1.1 301 Moved\r\nLocation: /\r\n\r\n");
  auto refused = Fetch(Only(redirect.address()), 100)(base::Context::Background(), redirect.URL());
  EXPECT_TRUE(base::Is(refused.error(), ErrRedirectRefused));
}

// A dial that fails is a step and is named in the sentence. A refusal by the permission rule is
// not one, so it gets the general sentence.
TEST(Fetch, AFailedStepIsNamedAndARefusalIsNot) {
  Loopback closed(Loopback::kClosed);
  const std::string url = "http://" + closed.address + "/p.pac";
  EXPECT_EQ(Sentence(Fetch(Only(closed.address), 100)(base::Context::Background(), url)),
            "the automatic configuration script could not be fetched: the dial failed");

  Server untouched("HTTP/1.1 200 OK\r\n\r\nx");
  EXPECT_EQ(Sentence(Fetch(Only("elsewhere:80"), 100)(base::Context::Background(), untouched.URL())),
            "the automatic configuration script could not be fetched");
  // No client ever connected, so the join relies on the listener's shutdown; the empty request
  // then shows that the refusal came before any bytes were sent.
  untouched.Join();
  EXPECT_EQ(untouched.request, "");

  EXPECT_EQ(Sentence(Fetch(nullptr, 100)(base::Context::Background(), untouched.URL())),
            "no permission rule was supplied, so no automatic configuration script could be fetched");
  // The rule would admit h:21, so the refusal can come from the scheme alone, before the rule is
  // asked.
  EXPECT_EQ(Sentence(Fetch(Only("h:21"), 100)(base::Context::Background(), "ftp://h/p.pac")),
            "vantrel fetches an automatic configuration script over http or https and over nothing else");
}

TEST(Fetch, TheRunsEndIsSaidBeforeTheStepThatFailed) {
  Loopback silent(8);  // accepts into its queue and never answers
  const std::string url = "http://" + silent.address + "/p.pac";
  {
    // The request goes out and no reply follows, so the read is still waiting when the 50 ms run
    // out.
    base::CancelScope scope = base::WithTimeout(base::Context::Background(), 50ms);
    EXPECT_EQ(Sentence(Fetch(Only(silent.address), 100)(scope.ctx(), url)),
              "fetching the automatic configuration script ran past the time this run allows");
  }
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  // The fetch below blocks this thread, so the cancel has to come from another one.
  std::thread stop([&] {
    std::this_thread::sleep_for(20ms);
    scope.Cancel();
  });
  EXPECT_EQ(Sentence(Fetch(Only(silent.address), 100)(scope.ctx(), url)),
            "fetching the automatic configuration script stopped when the run did");
  // A thread destroyed while still joinable terminates the program, and this one also holds a
  // reference to the scope.
  stop.join();
}

TEST(Resolver, FetchesThenEvaluatesForTheTarget) {
  struct Recording final : Evaluator {
    // Mutable because Evaluate is const, yet the test must see which arguments reached it.
    mutable std::string seen;
    core::pac::Result Evaluate(const base::Context&, std::string_view source, std::string_view url,
                               std::string_view host) const override {
      seen = std::string(source) + "|" + std::string(url) + "|" + std::string(host);
      return core::pac::Result{.Outcome = core::pac::Outcome::NoAnswer};
    }
  };
  auto evaluator = std::make_shared<Recording>();
  Fetcher fetcher = [](const base::Context&, const std::string& url) -> base::Result<std::string> {
    if (url == "http://good/") return std::string("script");
    return base::Fail(base::Error::New("the server answered 404 rather than 200, so there was no script to read"));
  };
  auto evaluate = Resolver(fetcher, evaluator, "https://t.example/x", "t.example");
  auto good = evaluate(base::Context::Background(), "http://good/");
  EXPECT_TRUE(good.Fetched);
  EXPECT_EQ(good.Detail, "");
  EXPECT_EQ(good.Result.Outcome, core::pac::Outcome::NoAnswer);
  // Shows the order of the arguments: the fetched text first, then the target's URL and host, not
  // the script's own URL.
  EXPECT_EQ(evaluator->seen, "script|https://t.example/x|t.example");

  auto bad = evaluate(base::Context::Background(), "http://bad/");
  EXPECT_FALSE(bad.Fetched);
  EXPECT_EQ(bad.Detail, "the server answered 404 rather than 200, so there was no script to read");

  // A null fetcher is turned into a sentence; calling an empty std::function would throw instead.
  auto none = Resolver(nullptr, evaluator, "u", "h")(base::Context::Background(), "http://good/");
  EXPECT_FALSE(none.Fetched);
  EXPECT_EQ(none.Detail,
            "this build has no way to fetch an automatic configuration script, which is a gap in vantrel rather than anything about this machine");
}

}  // namespace
}  // namespace vantrel::adapter::pac
