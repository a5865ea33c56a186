/*
 * Runs the TCP layer against a fake network and checks the status, the exact detail text, the
 * findings and the connected list. A Net holds one scripted answer for each address and builds an
 * Input whose Connect and Now work from it; moving the clock inside Connect makes durations exact
 * without waiting. Its atomic counters show how often Connect was called and how many connections
 * were closed. Tables of cases cover the grading, and separate tests cover time limits, an attempt
 * that throws, and missing operations.
 */
#include "internal/core/tcp/tcp.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>

#include "internal/core/tcp/attempt.hpp"

namespace vantrel::core::tcp {
namespace {

using namespace std::chrono_literals;
using report::ConnectOutcome;
using status::Reason;
using status::Status;

// Each attempt reads the clock on its own thread, so a thread-local clock
// lets the fake connect say how long its attempt took.
thread_local base::Instant now = base::Instant::FromUnix(1'800'000'000);

// Counts closes in a counter it only refers to, so the count can still be read after the
// connection is destroyed.
class FakeConnection final : public Connection {
 public:
  explicit FakeConnection(std::atomic<int>& closed) : closed_(closed) {}
  void Close() override { ++closed_; }

 private:
  std::atomic<int>& closed_;
};

// How the fake network answers one address: an error (none: it connects)
// and the time the attempt takes.
struct Answer {
  base::Error err{};
  base::Duration took{1ms};
};

// The closures made by In() and the connections they return point back into this object, so it
// must outlive every Input built from it. The counters are atomic because attempts run on several
// threads.
struct Net {
  std::map<std::string, Answer> answers;
  std::atomic<int> calls{0};
  std::atomic<int> closed{0};

  // The addresses of a table row, in order, each answering as the row says.
  std::vector<std::string> Answering(const std::vector<std::pair<std::string, Answer>>& rows) {
    std::vector<std::string> addresses;
    for (const auto& [address, answer] : rows) {
      addresses.push_back(address);
      answers[address] = answer;
    }
    return addresses;
  }

  Input In(std::vector<std::string> addresses) {
    Input in;
    // Holds its own copy of the list, so the Input doesn't depend on the caller's vector.
    in.Addresses = [addresses] { return report::OptionalList<std::string>(addresses); };
    in.Port = 443;
    in.Connect = [this](const base::Context&, const std::string& address,
                        int port) -> base::Result<std::unique_ptr<Connection>> {
      EXPECT_EQ(port, 443);
      ++calls;
      // The map is filled before Ask() and only read during it, so the threads need no lock. An
      // address without an answer makes at() throw, which one test below relies on.
      const Answer& a = answers.at(address);
      // Advances this thread's clock between the two readings TryOne() takes, so the measured time
      // is exactly the scripted one, even when that is negative.
      now = now.Add(a.took);
      if (a.err) return base::Fail(a.err);
      return std::make_unique<FakeConnection>(closed);
    };
    in.Now = [] { return now; };
    return in;
  }
};

std::vector<std::string> Outcomes(const Result& r) {
  std::vector<std::string> out;
  for (const report::Finding& f : report::Listed(r.Findings)) out.push_back(f.TCPConnect->Outcome.String());
  return out;
}

std::vector<std::int64_t> Durations(const Result& r) {
  std::vector<std::int64_t> out;
  for (const report::Finding& f : report::Listed(r.Findings)) out.push_back(f.TCPConnect->DurationMS);
  return out;
}

TEST(ReachAsk, GradesTheWholeSetInAddressOrder) {
  // The sentinel sits inside another error here, so the outcome is right only if matching looks
  // through the wrapping instead of comparing directly.
  const base::Error wrappedTimeout = base::Wrapf(ErrTimeout, "dial: {}", ErrTimeout);
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, Answer>> net;
    Status status;
    Reason reason;
    std::string detail;
    std::optional<std::vector<std::string>> connected;
    std::vector<std::string> outcomes;
  };
  const Case cases[] = {
      {"second of three accepts",
       {{"192.0.2.1", {ErrRefused}}, {"2001:db8::1", {}}, {"192.0.2.2", {ErrTimeout}}},
       Status::Pass, {}, "1 of 3 address(es) accepted a connection, across 2 IPv4 and 1 IPv6",
       std::vector<std::string>{"2001:db8::1"}, {"refused", "connected", "timeout"}},
      {"one family has no note",
       {{"192.0.2.1", {}}, {"192.0.2.2", {}}},
       Status::Pass, {}, "2 of 2 address(es) accepted a connection",
       std::vector<std::string>{"192.0.2.1", "192.0.2.2"}, {"connected", "connected"}},
      {"all refused by the peer",
       {{"192.0.2.1", {ErrRefused}}, {"192.0.2.2", {ErrRefused}}, {"2001:db8::1", {ErrRefused}}},
       Status::Fail, {}, "none of the 3 address(es) this name resolved to accepted a connection, across 2 IPv4 and 1 IPv6",
       std::vector<std::string>{}, {"refused", "refused", "refused"}},
      {"wrapped and unknown errors",
       {{"192.0.2.1", {wrappedTimeout}}, {"192.0.2.2", {ErrUnreachable}}, {"192.0.2.3", {ErrReset}},
        {"192.0.2.4", {base::Error::New("something odd")}}},
       Status::Fail, {}, "none of the 4 address(es) this name resolved to accepted a connection",
       std::vector<std::string>{}, {"timeout", "unreachable", "reset", "reset"}},
      {"a mapped address counts as IPv6",
       {{"192.0.2.1", {ErrRefused}}, {"::ffff:192.0.2.2", {ErrRefused}}},
       Status::Fail, {}, "none of the 2 address(es) this name resolved to accepted a connection, across 1 IPv4 and 1 IPv6",
       std::vector<std::string>{}, {"refused", "refused"}},
      {"all refused by the run's rule",
       {{"192.0.2.1", {ErrRefusedByRule, 5ms}}, {"192.0.2.2", {base::Wrapf(ErrRefusedByRule, "x: {}", ErrRefusedByRule), 5ms}}},
       Status::Unknown, Reason::ProbeError,
       "no address accepted a connection, and this layer did not finish trying: 2 of 2 were never tried, because this run's own rule about where it may connect refused them - so this is a limit of this run rather than a finding about those addresses",
       std::nullopt, {"refused_by_rule", "refused_by_rule"}},
  };
  // A new Net for each case keeps the counters and answers of one case out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net net;
    const std::vector<std::string> addresses = net.Answering(c.net);
    const Result r = Ask(base::Context::Background(), net.In(addresses));
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Reason, c.reason);
    EXPECT_EQ(r.Detail, c.detail);
    // Compares optionals, so an unset list and an empty one differ: the peer refusing everything
    // gives an empty list, the run's own rule refusing everything gives an unset one.
    EXPECT_EQ(r.Connected, c.connected);
    EXPECT_EQ(Outcomes(r), c.outcomes);
    // ASSERT stops here on a wrong size, because the loop below indexes the findings by address
    // position.
    ASSERT_EQ(report::Listed(r.Findings).size(), addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      const report::Finding& f = r.Findings->at(i);
      EXPECT_EQ(f.Kind, report::FindingKind::TCPConnect);
      EXPECT_EQ(f.Source, report::Source::Detected);
      // Attempts may finish in any order, but finding i must still belong to address i.
      EXPECT_EQ(f.TCPConnect->Address, addresses[i]);
      EXPECT_EQ(f.TCPConnect->Port, 443);
      EXPECT_EQ(f.Summary, addresses[i] + " on port 443: " + f.TCPConnect->Outcome.Meaning());
      EXPECT_EQ(f.Breach(), "");
    }
    // Every connection that opened must be closed, and refused or timed-out attempts have none to
    // close.
    EXPECT_EQ(net.closed, std::count(c.outcomes.begin(), c.outcomes.end(), "connected"));
  }
}

// Programs use what the system's resolver gives, so those addresses decide.
TEST(ReachAsk, TheSystemViewsAddressesDecide) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, Answer>> net;
    std::optional<resolve::SystemView> system;
    Status status;
    std::string detail;
    std::optional<std::vector<std::string>> connected;
  };
  // The second field names where the addresses came from; left empty, it adds no note to the
  // detail.
  const resolve::SystemView first{{"192.0.2.1"}, ""};
  const resolve::SystemView hosts{{"192.0.2.1"}, "/etc/hosts"};
  const Case cases[] = {
      {"only another resolver's address accepts",
       {{"192.0.2.1", {ErrRefused}}, {"192.0.2.2", {}}}, first, Status::Fail,
       "none of the 1 address(es) this system resolves the name to accepted a connection; 1 address(es) only "
       "another resolver gives did (this system's: 192.0.2.1; another resolver's: 192.0.2.2)",
       std::vector<std::string>{"192.0.2.2"}},
      {"the system's address came from the hosts file",
       {{"192.0.2.2", {}}, {"192.0.2.1", {ErrRefused}}}, hosts, Status::Fail,
       "none of the 1 address(es) this system resolves the name to accepted a connection; 1 address(es) only "
       "another resolver gives did (this system's: 192.0.2.1; another resolver's: 192.0.2.2) - this system takes "
       "its address(es) for the name from /etc/hosts, where the name stands, not from DNS",
       std::vector<std::string>{"192.0.2.2"}},
      {"one of the system's addresses accepts",
       {{"192.0.2.1", {}}, {"192.0.2.2", {}}, {"192.0.2.3", {ErrRefused}}},
       resolve::SystemView{{"192.0.2.3", "192.0.2.1"}, ""}, Status::Pass,
       "2 of 3 address(es) accepted a connection", std::vector<std::string>{"192.0.2.1", "192.0.2.2"}},
      {"a system address not tried decides nothing",
       {{"192.0.2.1", {ErrRefusedByRule}}, {"192.0.2.2", {}}}, first, Status::Pass,
       "1 of 2 address(es) accepted a connection", std::vector<std::string>{"192.0.2.2"}},
      {"nothing accepts, and the hosts file is named",
       {{"192.0.2.1", {ErrRefused}}, {"192.0.2.2", {ErrRefused}}}, hosts, Status::Fail,
       "none of the 2 address(es) this name resolved to accepted a connection - this system takes its address(es) "
       "for the name from /etc/hosts, where the name stands, not from DNS",
       std::vector<std::string>{}},
      {"no system view", {{"192.0.2.1", {ErrRefused}}, {"192.0.2.2", {}}}, std::nullopt, Status::Pass,
       "1 of 2 address(es) accepted a connection", std::vector<std::string>{"192.0.2.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net net;
    const std::vector<std::string> addresses = net.Answering(c.net);
    Input in = net.In(addresses);
    // Copies the view into the closure; the case without a view returns an unset optional, which
    // grades like an Input with no System at all.
    in.System = [system = c.system] { return system; };
    const Result r = Ask(base::Context::Background(), in);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Detail, c.detail);
    EXPECT_EQ(r.Connected, c.connected);
    // The findings cover all addresses tried, including those the system itself doesn't use.
    EXPECT_EQ(report::Listed(r.Findings).size(), addresses.size());
  }
}

TEST(ReachAsk, DurationsAreWholeMillisecondsAndZeroWhenNotReached) {
  Net net;
  // 1500900 microseconds is cut down to 1500 ms, not rounded up to 1501. The second attempt's
  // clock runs back 30 ms, which is read as 0. The third takes 40 ms on the clock but was refused
  // by the run's own rule, so it also reports 0.
  net.answers = {{"192.0.2.1", {{}, 1500900us}},
                 {"192.0.2.2", {ErrRefused, -30ms}},
                 {"192.0.2.3", {ErrRefusedByRule, 40ms}}};
  const Result r = Ask(base::Context::Background(), net.In({"192.0.2.1", "192.0.2.2", "192.0.2.3"}));
  EXPECT_EQ(Durations(r), (std::vector<std::int64_t>{1500, 0, 0}));
}

TEST(ReachAsk, PassedDeadlineTriesNothing) {
  Net net;
  net.answers = {{"192.0.2.1", {}}, {"2001:db8::1", {}}};
  // A zero timeout has already run out when Ask() starts, so each attempt finds no time left.
  base::CancelScope layer = base::WithTimeout(base::Context::Background(), 0s);
  const Result r = Ask(layer.ctx(), net.In({"192.0.2.1", "2001:db8::1"}));
  // Shows that the attempts were skipped before Connect, and not started and then cut short.
  EXPECT_EQ(net.calls, 0);
  EXPECT_EQ(r.Status, Status::Unknown);
  // Both addresses were skipped, which gives the budget reason; with refusals by rule alone the
  // reason is ProbeError.
  EXPECT_EQ(r.Reason, Reason::SkippedBudget);
  EXPECT_EQ(r.Detail,
            "no address accepted a connection, and this layer did not finish trying: 2 of 2 were never tried, because this layer ran out of its own time budget first - so this is a limit of this run rather than a finding about those addresses");
  EXPECT_EQ(Outcomes(r), (std::vector<std::string>{"not_attempted", "not_attempted"}));
  EXPECT_EQ(Durations(r), (std::vector<std::int64_t>{0, 0}));
  // Unset, because an empty list would claim that the addresses had been tried.
  EXPECT_FALSE(r.Connected);
}

TEST(ReachAsk, NotFinishedDetailNamesSkipsAndRefusals) {
  // One skipped and eight refused make up the nine. When both counts are above zero, the sentence
  // gives each its own number and cause.
  EXPECT_EQ(NotFinishedDetail(1, 8, 9),
            "no address accepted a connection, and this layer did not finish trying: 1 of 9 were never tried because this layer ran out of its own time budget, and 8 more were refused by this run's own rule about where it may connect - so this is a limit of this run rather than a finding about those addresses");
}

TEST(ReachAsk, EachAttemptRunsUnderTheSmallerLimit) {
  // The starting value is neither the -1 for no deadline nor a wanted limit, so the first round
  // fails if Connect is never called.
  std::atomic<long long> seenMs{-2};
  Input in;
  in.Addresses = [] { return report::OptionalList<std::string>(std::vector<std::string>{"192.0.2.1"}); };
  in.Port = 443;
  in.Now = [] { return now; };
  in.Connect = [&](const base::Context& ctx, const std::string&, int) -> base::Result<std::unique_ptr<Connection>> {
    auto left = ctx.Remaining();
    // Rounded up, so a limit of 2 s read a few microseconds later still counts as 2000 ms.
    seenMs = left ? std::chrono::ceil<std::chrono::milliseconds>(*left).count() : -1;
    return base::Fail(ErrRefused);
  };
  struct Case {
    std::optional<base::Duration> layer;
    base::Duration perAddress;
    long long wantMs;  // -1: no deadline
  };
  // The rows cover no limit at all, only a limit for each address, the address limit below the
  // layer's, only the layer's, and the layer's below the address limit. A PerAddress of zero means
  // no limit of its own, not an attempt without time.
  for (const Case& c : {Case{std::nullopt, 0s, -1}, Case{std::nullopt, 2s, 2000}, Case{10s, 2s, 2000},
                        Case{2s, 0s, 2000}, Case{2s, 10s, 2000}}) {
    in.PerAddress = c.perAddress;
    // Both branches yield a CancelScope, but the one from WithCancel carries no deadline. The
    // scope has to stay alive while Ask() uses its context.
    base::CancelScope layer = c.layer ? base::WithTimeout(base::Context::Background(), *c.layer)
                                      : base::WithCancel(base::Context::Background());
    (void)Ask(layer.ctx(), in);
    if (c.wantMs < 0) {
      EXPECT_EQ(seenMs, -1);
    } else {
      // The remaining time can't exceed the limit that was set, so this bound is strict.
      EXPECT_LE(seenMs, c.wantMs);
      // Real time passes between setting the deadline and reading it, so up to half a second is
      // allowed: for 2000 the value must lie from 1501 to 2000.
      EXPECT_GT(seenMs, c.wantMs - 500);
    }
  }
}

TEST(ReachAsk, AttemptThatFallsOverEndsTheLayerWithoutFindings) {
  Net net;
  net.answers = {{"192.0.2.1", {}}, {"192.0.2.3", {}}};
  Input in = net.In({"192.0.2.1", "192.0.2.2", "192.0.2.3"});
  // The fake has no answer for the second address: map::at throws.
  const Result r = Ask(base::Context::Background(), in);
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::ProbeError);
  // Attempts are numbered from zero, so the second address is attempt 1. Only the start of the
  // text is compared, as the rest comes from the thrown exception.
  EXPECT_TRUE(r.Detail.starts_with("this layer could not finish: attempt 1 fell over inside this program: "))
      << r.Detail;
  // The other two addresses did connect, yet their findings are dropped, because a set with a gap
  // in it is not graded.
  EXPECT_FALSE(r.Findings);
  EXPECT_FALSE(r.Connected);
  // The first and third attempts still ran and closed their connections, so one attempt that
  // throws doesn't stop the others.
  EXPECT_EQ(net.closed, 2);
}

TEST(ReachAsk, MissingOperationsAndNoAddresses) {
  Net net;
  net.answers = {{"192.0.2.1", {}}};
  struct Case {
    std::function<void(Input&)> change;
    Reason reason;
    std::string detail;
  };
  // The first two rows each take away two operations, to fix which one is named first: Connect
  // before Now, and Now before Addresses. The last two rows tell an unset address list from an
  // empty one.
  const Case cases[] = {
      {[](Input& in) { in.Connect = {}; in.Now = {}; }, Reason::ProbeError,
       "no way to open a connection was supplied, so nothing about reachability was established"},
      {[](Input& in) { in.Now = {}; in.Addresses = {}; }, Reason::ProbeError,
       "no clock was supplied, so the time each attempt took could not be established"},
      {[](Input& in) { in.Addresses = {}; }, Reason::ProbeError,
       "no way to learn the addresses was supplied, so this layer could not know what to connect to"},
      {[](Input& in) { in.Addresses = [] { return report::OptionalList<std::string>(); }; },
       Reason::NothingToCheck,
       "the layer before this one established no addresses, so there was nothing to connect to"},
      {[](Input& in) { in.Addresses = [] { return report::OptionalList<std::string>(std::vector<std::string>{}); }; },
       Reason::NothingToCheck, "the name resolved to no address, so there was nothing to connect to"},
  };
  for (const Case& c : cases) {
    // Built again for each row, since the change edits it in place.
    Input in = net.In({"192.0.2.1"});
    c.change(in);
    const Result r = Ask(base::Context::Background(), in);
    EXPECT_EQ(r.Status, Status::Unknown);
    EXPECT_EQ(r.Reason, c.reason);
    EXPECT_EQ(r.Detail, c.detail);
    EXPECT_FALSE(r.Findings);
    EXPECT_FALSE(r.Connected);
  }
  // Checked once after all the rows: the network is never touched in these cases.
  EXPECT_EQ(net.calls, 0);
}

}  // namespace
}  // namespace vantrel::core::tcp
