/*
 * Drives Ask from end to end with a scripted exchange, a stepping clock and a canned system
 * lookup, so no test touches the network. The fixture holds an Input whose three required ports
 * are filled in; each test adds resolvers, replies or a system lookup and then calls Run. The
 * checks cover the verdict and its exact wording, the order and content of the findings, how the
 * time is shared out, and what is handed on. The recorded calls of the fake show whether a query
 * went out at all, which matters wherever the layer must stop early.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/resolve/fake_test_support.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::core::resolve {
namespace {

using namespace std::chrono_literals;
using testing::Answers;
using testing::Bytes;
using testing::Fails;
using testing::FakeExchange;
using testing::NXDomain;
using testing::Reply;
using testing::ReplyBuilder;
using testing::SteppingClock;
using testing::V4;
using dnsmsg::A;
using dnsmsg::AAAA;
using report::NoAnswer;
using status::Reason;
using status::Status;
using Addresses = report::OptionalList<std::string>;

constexpr const char* kName = "svc.example";
constexpr const char* kR1 = "192.0.2.53";
constexpr const char* kR2 = "192.0.2.54";

// Builds a lookup that gives the same answer each time and, if asked, notes how much time its
// context had left. A context without a deadline is noted as -1ns, which cannot be mistaken for
// time left. The vector is held by pointer, so it must outlive the returned lookup.
SystemLookup Platform(SystemAnswer a, std::vector<base::Duration>* remaining = nullptr) {
  return [a, remaining](const base::Context& ctx, const std::string&) {
    if (remaining) remaining->push_back(ctx.Remaining().value_or(-1ns));
    return a;
  };
}

SystemAnswer Resolved(std::vector<std::string> addresses) {
  return {.Addresses = std::move(addresses), .ViaPlatform = true};
}
SystemAnswer NoAnswerFrom(NoAnswer why) { return {.ViaPlatform = true, .NoAnswer = why}; }

// Leaves Resolvers and System empty, so a test that adds neither has nobody to ask. The identifier
// source captures this and counts up from 0x4000, which makes the first query 0x4001 and lets a
// test tell from lastID how many identifiers were drawn.
class resolveAsk : public ::testing::Test {
 protected:
  resolveAsk() {
    in.Name = kName;
    in.Exchange = fake.Port();
    in.QueryID = [this] { return ++lastID; };
    in.Now = SteppingClock(10ms);
  }

  Result Run(const base::Context& ctx) { return Ask(ctx, in); }
  Result Run() {
    // The scope is held in a local so that its context stays alive for the whole run. An hour is
    // far more than the fakes need, so the deadline does not decide the outcome.
    base::CancelScope scope = base::WithTimeout(base::Context::Background(), 1h);
    return Run(scope.ctx());
  }

  Input in;
  FakeExchange fake;
  std::uint16_t lastID = 0x4000;
};

// Each case starts from an input that would otherwise resolve, with a resolver and a system
// answer, and takes away one port. The refusal can then have no other cause than the missing port.
TEST_F(resolveAsk, AMissingPortIsNamedAndNothingIsAsked) {
  struct Case {
    std::function<void(Input&)> remove;
    const char* detail;
  };
  const std::vector<Case> cases{
      {[](Input& i) { i.Exchange = nullptr; },
       "no way to send a query was supplied, so nothing about name resolution was established"},
      {[](Input& i) { i.QueryID = nullptr; },
       "no source of query identifiers was supplied, and a predictable identifier would make an off-path answer "
       "undetectable"},
      {[](Input& i) { i.Now = nullptr; }, "no clock was supplied, so the time each answer took could not be established"},
  };
  for (const Case& c : cases) {
    Input broken = in;
    broken.Resolvers = {kR1};
    broken.System = Platform(Resolved({"192.0.2.1"}));
    c.remove(broken);
    Result r = Ask(base::Context::Background(), broken);
    EXPECT_EQ(r.Status, Status::Unknown);
    EXPECT_EQ(r.Reason, Reason::ProbeError);
    EXPECT_EQ(r.Detail, c.detail);
    // Both stay unset, not empty: without findings, Ask has nothing to build a union from.
    EXPECT_EQ(r.Findings, std::nullopt);
    EXPECT_EQ(r.Addresses, std::nullopt);
  }
  EXPECT_TRUE(fake.calls.empty());
}

// The name is parsed before the resolver list is looked at, so the configured resolver must see no
// query. The result carries the address in its normal text form: 2001:DB8:0:0::1 comes back as
// 2001:db8::1, while the zone in fe80::1%eth0 is kept.
TEST_F(resolveAsk, AnAddressTargetIsPassedOnInCanonicalForm) {
  in.Resolvers = {kR1};
  for (auto [name, canonical] : {std::pair{"192.0.2.7", "192.0.2.7"}, std::pair{"2001:DB8:0:0::1", "2001:db8::1"},
                                 std::pair{"fe80::1%eth0", "fe80::1%eth0"}}) {
    in.Name = name;
    Result r = Run();
    EXPECT_EQ(r.Status, Status::Unknown) << name;
    EXPECT_EQ(r.Reason, Reason::NothingToCheck) << name;
    EXPECT_EQ(r.Detail,
              "the target was given as an address rather than a name, so there was nothing to resolve - the address "
              "itself is passed on to the layers below");
    EXPECT_EQ(r.Findings, std::nullopt);
    EXPECT_EQ(r.Addresses, Addresses(std::vector<std::string>{canonical})) << name;
  }
  EXPECT_TRUE(fake.calls.empty());
}

// The first run has no resolver, no system lookup and no read error. The second adds only the read
// error, which must change the sentence but still leave the addresses unset.
TEST_F(resolveAsk, NobodyToAsk) {
  Result r = Run();
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::NothingToCheck);
  EXPECT_EQ(r.Detail, "this machine lists no DNS resolver we could find, so there was nobody to ask");
  EXPECT_EQ(r.Findings, std::nullopt);
  EXPECT_EQ(r.Addresses, std::nullopt);

  in.ResolversError = base::Error::New("reading /etc/resolv.conf failed");
  r = Run();
  EXPECT_EQ(r.Detail,
            "the resolvers this machine uses could not be read, so there was nobody to ask: reading /etc/resolv.conf "
            "failed");
  EXPECT_EQ(r.Addresses, std::nullopt);
}

// One row of the grading table: what the resolvers and the system say, and the full verdict
// expected from it.
struct GradeCase {
  const char* what;
  std::vector<std::string> resolvers;
  std::function<void(FakeExchange&)> arrange;
  // Unset means that no system lookup is installed, so there is one finding fewer and no
  // comparison. That differs from an answer with an empty address list, which is the system saying
  // it found none.
  std::optional<SystemAnswer> system;
  Status status;
  Reason reason;
  std::string detail;
  std::string divergence;  // of the system finding
  std::vector<std::string> addresses;
};

// Runs the table through the whole layer, so that the tallies, the comparison and the wording are
// tested together. A change in any sentence or in the precedence between reasons shows up under
// the row's name.
TEST_F(resolveAsk, GradesTheTwoViews) {
  // Both errors are wrapped with more text, as a real exchange would return them, so the cause has
  // to be recognised through the wrapping.
  const base::Error timeout = base::Wrapf(ErrTimeout, "{}: read timed out", ErrTimeout);
  const base::Error refused = base::Wrapf(ErrRefused, "{}: connecting was refused", ErrRefused);
  // The empty AAAA reply counts as NODATA. With any readable A reply, the resolver has therefore
  // spoken for both types, and the direct view has said so even when the A list is empty.
  auto answersA = [](std::vector<Bytes> records) {
    return [records](FakeExchange& f) {
      f.Set(kR1, A, Answers(A, records));
      f.Set(kR1, AAAA, Answers(AAAA, {}));
    };
  };
  auto nxdomain = [](FakeExchange& f) {
    f.Set(kR1, A, NXDomain(A));
    f.Set(kR1, AAAA, NXDomain(AAAA));
  };
  auto every = [](base::Error err) {
    return [err](FakeExchange& f) {
      f.Set(kR1, A, Fails(err));
      f.Set(kR1, AAAA, Fails(err));
    };
  };
  // The 2 answers are queries that were answered, not addresses: A with records and AAAA with none
  // count one each.
  const std::string asked = "asked 1 resolver(s) for 2 record type(s) and got 2 answer(s), and the system view answered, and ";
  const std::string comparing = ", comparing what 1 resolver(s) told us against what this system resolves the name to";
  const std::vector<GradeCase> cases{
      {"agree", {kR1}, answersA({V4(192, 0, 2, 1)}), Resolved({"192.0.2.1"}), Status::Pass, {},
       asked + "both views resolved this name to the same addresses", "agree", {"192.0.2.1"}},
      {"disjoint", {kR1}, answersA({V4(192, 0, 2, 1)}), Resolved({"198.51.100.1"}), Status::Warn, {},
       "both views found addresses and share none of them" + comparing, "disjoint", {"192.0.2.1", "198.51.100.1"}},
      {"superset", {kR1}, answersA({V4(192, 0, 2, 1), V4(192, 0, 2, 2)}), Resolved({"192.0.2.1"}), Status::Pass, {},
       asked + "one view returned everything the other did and more", "superset", {"192.0.2.1", "192.0.2.2"}},
      {"overlap", {kR1}, answersA({V4(192, 0, 2, 1), V4(192, 0, 2, 2)}), Resolved({"192.0.2.3", "192.0.2.1"}),
       Status::Pass, {}, asked + "both views found addresses, share one, and each has one the other lacks", "overlap",
       {"192.0.2.1", "192.0.2.2", "192.0.2.3"}},
      {"one_sided", {kR1}, answersA({}), Resolved({"192.0.2.1"}), Status::Pass, {},
       asked + "one view resolved this name and the other did not", "one_sided", {"192.0.2.1"}},
      {"agree_none", {kR1}, nxdomain, Resolved({}), Status::Fail, {},
       "neither view found an address for this name, and at least one of them said so" + comparing, "agree_none", {}},
      {"neither_answered", {kR1}, every(timeout), NoAnswerFrom(NoAnswer::Timeout), Status::Unknown, Reason::Timeout,
       "neither view got an answer that says whether this name has an address" + comparing, "neither_answered", {}},
      {"NODATA for A alone says nothing of the name", {kR1},
       [&](FakeExchange& f) {
         // Only one of two types gets a telling reply, so spoke stops at 1 and the direct view has
         // not said so. With the system timing out as well, the result is neither_answered and not
         // agree_none.
         f.Set(kR1, A, Fails(timeout));
         f.Set(kR1, AAAA, Answers(AAAA, {}));
       },
       NoAnswerFrom(NoAnswer::Timeout), Status::Unknown, Reason::Timeout,
       "neither view got an answer that says whether this name has an address" + comparing, "neither_answered", {}},
      {"NODATA for every type says so", {kR1}, answersA({}), NoAnswerFrom(NoAnswer::Timeout), Status::Fail, {},
       "neither view found an address for this name, and at least one of them said so" + comparing, "agree_none", {}},
      {"SERVFAIL is the resolver failing", {kR1},
       [](FakeExchange& f) {
         // Response code 2 is SERVFAIL, which says nothing about the name, so both replies land in
         // the failed tally. The total of 3 in the expected sentence includes the system lookup.
         f.Set(kR1, A, Answers(A, {}, 2));
         f.Set(kR1, AAAA, Answers(AAAA, {}, 2));
       },
       NoAnswerFrom(NoAnswer::TransportError), Status::Fail, {},
       "no view found an address for this name, and no resolver said whether it has one: 2 of 3 queries were answered "
       "SERVFAIL, which is a resolver failing rather than an answer about the name",
       "neither_answered", {}},
      {"SERVFAIL and REFUSED, own view only", {kR1},
       [](FakeExchange& f) {
         // Code 5 is REFUSED. The sentence names the codes in the order they were first met, and
         // the total is 2 because no system lookup is installed.
         f.Set(kR1, A, Answers(A, {}, 2));
         f.Set(kR1, AAAA, Answers(AAAA, {}, 5));
       },
       std::nullopt, Status::Fail, {},
       "no view found an address for this name, and no resolver said whether it has one: 2 of 2 queries were answered "
       "SERVFAIL or REFUSED, which is a resolver failing rather than an answer about the name",
       "", {}},
      {"one resolver fails, the other says NXDOMAIN", {kR1, kR2},
       [](FakeExchange& f) {
         // The failures of the first resolver must not hide the second one's NXDOMAIN, which is
         // enough for the direct view to have said so.
         f.Set(kR1, A, Answers(A, {}, 2));
         f.Set(kR1, AAAA, Answers(AAAA, {}, 2));
         f.Set(kR2, A, NXDomain(A));
         f.Set(kR2, AAAA, NXDomain(AAAA));
       },
       NoAnswerFrom(NoAnswer::TransportError), Status::Fail, {},
       "neither view found an address for this name, and at least one of them said so, comparing what 2 "
       "resolver(s) told us against what this system resolves the name to",
       "agree_none", {}},
      {"all refused", {kR1}, every(refused), Resolved({}), Status::Unknown, Reason::ProbeError,
       "no address came back for this name, and this layer did not finish looking: 2 of 3 queries never went out, "
       "because this run's own rule about where it may connect refused them - so this is a limit of this run rather "
       "than a finding about the name",
       "agree_none", {}},
      {"truncated, not compared", {kR1},
       [](FakeExchange& f) {
         // The truncated reply still carries an address, and that address joins the union. Only
         // the comparison is dropped, because a list that may be short could look disjoint when it
         // is not; the divergence therefore stays empty.
         f.Set(kR1, A, [](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
           return ReplyBuilder(id).Truncated().Question(name, A).Answer(A, V4(192, 0, 2, 1)).Bytes();
         });
         f.Set(kR1, AAAA, Answers(AAAA, {}));
       },
       Resolved({"198.51.100.1"}), Status::Pass, {},
       "asked 1 resolver(s) for 2 record type(s) and got 2 answer(s), and the system view answered, and 1 answer(s) "
       "did not fit, so the two views were not compared",
       "", {"192.0.2.1", "198.51.100.1"}},
      {"every query timed out, own view only", {kR1}, every(timeout), std::nullopt, Status::Unknown, Reason::Timeout,
       "no resolver answered, and with only our own view there is no way to tell a name that does not resolve from "
       "one this view cannot see",
       "", {}},
      {"own view only, found", {kR1}, answersA({V4(192, 0, 2, 1)}), std::nullopt, Status::Pass, {},
       "asked 1 resolver(s) for 2 record type(s) and got 2 answer(s), with our own view only", "", {"192.0.2.1"}},
      {"own view only, NXDOMAIN", {kR1}, nxdomain, std::nullopt, Status::Fail, {},
       "the only view available is this program's own queries to 1 resolver(s), because the platform's resolver was "
       "not there to ask, and it resolved this name to no address at all",
       "", {}},
      {"platform only, found", {}, [](FakeExchange&) {}, Resolved({"192.0.2.1"}), Status::Pass, {},
       "this machine lists no resolver of its own to ask, and the system view answered", "", {"192.0.2.1"}},
      {"platform only, no address", {}, [](FakeExchange&) {}, Resolved({}), Status::Fail, {},
       "the only view available is the platform's own, because this machine lists no resolver for this program to "
       "ask, and it resolved this name to no address at all",
       "", {}},
      {"unreadable and failed, own view only", {kR1},
       [](FakeExchange& f) {
         // Three bytes cannot hold the 12-byte DNS header, so this reply is unreadable, while the
         // AAAA query fails in transport. The row fixes which of the two causes becomes the
         // verdict's reason.
         f.Set(kR1, A, [](std::uint16_t, const std::string&) -> base::Result<Bytes> { return Bytes{1, 2, 3}; });
         f.Set(kR1, AAAA, Fails(base::Error::New("connection refused")));
       },
       std::nullopt, Status::Unknown, Reason::UnrecognizedOutput,
       "no resolver answered, and with only our own view there is no way to tell a name that does not resolve from "
       "one this view cannot see",
       "", {}},
  };
  for (const GradeCase& c : cases) {
    // A fresh fake for every row, so that replies set by one row cannot leak into the next.
    FakeExchange f;
    c.arrange(f);
    in.Exchange = f.Port();
    in.Resolvers = c.resolvers;
    in.System = c.system ? Platform(*c.system) : nullptr;
    Result r = Run();
    EXPECT_EQ(r.Status, c.status) << c.what;
    EXPECT_EQ(r.Reason, c.reason) << c.what;
    EXPECT_EQ(r.Detail, c.detail) << c.what;
    // Compares against a list that is set even when it is empty, so a row without addresses fails
    // if the result leaves them unset.
    EXPECT_EQ(r.Addresses, Addresses(c.addresses)) << c.what;
    ASSERT_TRUE(r.Findings) << c.what;
    // Each resolver gives two findings, one for A and one for AAAA, and an installed system lookup
    // adds one. The count holds for failures too, since a query without an answer still leaves a
    // finding. An assert is needed here because back() is read below.
    ASSERT_EQ(r.Findings->size(), c.resolvers.size() * 2 + (c.system ? 1 : 0)) << c.what;
    for (const report::Finding& finding : *r.Findings) {
      EXPECT_EQ(finding.Breach(), "") << c.what << ": " << finding.Summary;
    }
    // The comparison is written on the system finding alone, and that one is last in the list.
    if (c.system) {
      EXPECT_EQ(r.Findings->back().NameResolution->Divergence.String(), c.divergence) << c.what;
    }
  }
}

// Two resolvers with two types and a system lookup make five queries. Out of 10 s the first may
// use at most a fifth, about 2 s, so that a silent resolver cannot use up the time of those after
// it.
TEST_F(resolveAsk, FiveFindingsInOrderAndTheFirstGetsAFifthOfTheTime) {
  in.Resolvers = {kR1, kR2};
  for (const char* r : {kR1, kR2}) {
    fake.Set(r, A, Answers(A, {V4(192, 0, 2, 1)}));
    fake.Set(r, AAAA, Answers(AAAA, {}));
  }
  std::vector<base::Duration> systemLeft;
  in.System = Platform(Resolved({"192.0.2.1"}), &systemLeft);
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), 10s);
  // Read before the run starts, so it is an upper bound: the time the layer itself sees can only
  // be less.
  const base::Duration before = *scope.ctx().Remaining();
  Result r = Run(scope.ctx());

  ASSERT_EQ(fake.calls.size(), 4u);
  ASSERT_TRUE(fake.calls[0].remaining);
  EXPECT_LE(*fake.calls[0].remaining, before / 5);
  // The second of slack allows for a slow test machine, yet still rules out a share that is far
  // too small.
  EXPECT_GT(*fake.calls[0].remaining, before / 5 - 1s);
  const std::vector<std::pair<std::string, std::string>> order{{kR1, "A"}, {kR1, "AAAA"}, {kR2, "A"}, {kR2, "AAAA"}};
  ASSERT_TRUE(r.Findings);
  ASSERT_EQ(r.Findings->size(), 5u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ((*r.Findings)[i].NameResolution->Resolver, order[i].first);
    EXPECT_EQ((*r.Findings)[i].NameResolution->QueryType, order[i].second);
    EXPECT_EQ((*r.Findings)[i].NameResolution->View, report::ResolutionView::Direct);
  }
  EXPECT_EQ(r.Findings->back().NameResolution->View, report::ResolutionView::System);
  // The last to be asked may take all that is left.
  ASSERT_EQ(systemLeft.size(), 1u);
  // The fakes answer at once, so the time they leave unused goes back into the pool, and the
  // system lookup gets nearly the full 10 s instead of a fixed 2 s.
  EXPECT_GT(systemLeft[0], 9s);
  EXPECT_EQ(r.Status, Status::Pass);
}

// With an hour for two queries the even share would be about 30 minutes, so a reading of at most 2
// s can come only from the per-query limit.
TEST_F(resolveAsk, APerQueryLimitCapsTheShare) {
  in.Resolvers = {kR1};
  in.PerQuery = 2s;
  fake.Set(kR1, A, Answers(A, {}));
  fake.Set(kR1, AAAA, Answers(AAAA, {}));
  Run();
  ASSERT_EQ(fake.calls.size(), 2u);
  EXPECT_LE(*fake.calls[0].remaining, 2s);

  // Without a deadline the limit is the query's own, or none at all.
  fake.calls.clear();
  Run(base::Context::Background());
  EXPECT_LE(*fake.calls[0].remaining, 2s);
  fake.calls.clear();
  // Zero means no limit, not zero time: the query goes out with no deadline at all.
  in.PerQuery = 0s;
  Run(base::Context::Background());
  EXPECT_EQ(fake.calls[0].remaining, std::nullopt);
}

// The deadline lies a second in the past before the run begins. Neither the exchange nor the
// system lookup may be called, yet all five findings must still be there, so that the report shows
// what was left unasked.
TEST_F(resolveAsk, APassedDeadlineAsksNothing) {
  in.Resolvers = {kR1, kR2};
  int systemCalls = 0;
  in.System = [&](const base::Context&, const std::string&) {
    ++systemCalls;
    return Resolved({"192.0.2.1"});
  };
  base::CancelScope passed =
      base::WithDeadline(base::Context::Background(), std::chrono::steady_clock::now() - 1s);
  Result r = Run(passed.ctx());

  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(systemCalls, 0);
  ASSERT_TRUE(r.Findings);
  ASSERT_EQ(r.Findings->size(), 5u);
  for (const report::Finding& f : *r.Findings) {
    EXPECT_EQ(f.NameResolution->NoAnswer, NoAnswer::NotAsked);
    // No query was sent, so there is no time to report, although the test clock would show 10 ms
    // between two readings.
    EXPECT_EQ(f.NameResolution->DurationMS, 0);
    EXPECT_EQ(f.Breach(), "");
  }
  const report::Finding& system = r.Findings->back();
  // The lookup never ran and so never reported going through the platform, which is why this
  // finding counts as derived.
  EXPECT_EQ(system.Source, report::Source::Derived);
  EXPECT_EQ(system.Summary,
            "the system view got no answer for svc.example through the resolver built into this program, because the "
            "platform's own was not used: the layer ran out of time before this query was asked");
  EXPECT_EQ((*r.Findings)[0].Summary,
            "192.0.2.53 gave no answer for svc.example A: the layer ran out of time before this query was asked");
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::SkippedBudget);
  EXPECT_EQ(r.Detail,
            "no address came back for this name, and this layer did not finish looking: 5 of 5 queries were never "
            "asked, because this layer ran out of its own time budget first - so this is a limit of this run rather "
            "than a finding about the name");
  EXPECT_EQ(r.Addresses, Addresses(std::vector<std::string>{}));  // asked nothing, yet findings exist
}

// Only the A reply varies; AAAA is always an empty answer and no system lookup is set. The first
// finding is therefore the one under test, and each row ties a kind of reply or error to its cause
// and its sentence.
TEST_F(resolveAsk, DirectSummariesAndNoAnswers) {
  in.Resolvers = {kR1};
  struct Case {
    const char* what;
    Reply reply;
    std::string noAnswer;
    std::string summary;
  };
  const std::vector<Case> cases{
      {"answered", Answers(A, {V4(192, 0, 2, 1)}), "", "192.0.2.53 answered NOERROR for svc.example A"},
      {"truncated",
       [](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
         // A truncated reply with no records is still an answer: it reads as NODATA with a remark,
         // and no cause for a missing answer is set.
         return ReplyBuilder(id).Truncated().Question(name, A).Bytes();
       },
       "", "192.0.2.53 answered NODATA for svc.example A (truncated, so this list may be short)"},
      {"stray",
       [](std::uint16_t id, const std::string&) -> base::Result<Bytes> {
         // The identifier matches but the question does not, so the address in it must not be
         // used. It shares its cause with the damaged reply below, and only the summary tells the
         // two apart.
         return ReplyBuilder(id).Question("other.example", A).Answer(A, V4(192, 0, 2, 1)).Bytes();
       },
       "unreadable_answer",
       "192.0.2.53 gave no answer for svc.example A: a readable reply arrived answering a different question than "
       "the one this program asked, so it was not taken as this resolver's answer"},
      {"damaged",
       [](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
         // An A record holds exactly four bytes, so two bytes make the reply unreadable even
         // though its question is right.
         return ReplyBuilder(id).Question(name, A).Answer(A, {1, 2}).Bytes();
       },
       "unreadable_answer",
       "192.0.2.53 gave no answer for svc.example A: a reply arrived and could not be read as an answer to this "
       "question"},
      {"refused", Fails(base::Wrapf(ErrRefused, "{}: no", ErrRefused)), "refused_by_rule",
       "192.0.2.53 gave no answer for svc.example A: this address was not in the allowed set, so nothing was sent"},
      {"deadline", Fails(base::Wrapf(base::DeadlineExceeded, "read: {}", base::DeadlineExceeded)), "timeout",
       "192.0.2.53 gave no answer for svc.example A: the query was sent and nothing came back in time"},
      {"other failure", Fails(base::Error::New("network is unreachable")), "transport_error",
       "192.0.2.53 gave no answer for svc.example A: sending the query or reading the reply failed"},
  };
  for (const Case& c : cases) {
    // Set again in every round, so the reply of the previous row is replaced.
    fake.Set(kR1, A, c.reply);
    fake.Set(kR1, AAAA, Answers(AAAA, {}));
    Result r = Run();
    ASSERT_TRUE(r.Findings) << c.what;
    const report::Finding& f = r.Findings->front();
    EXPECT_EQ(f.NameResolution->NoAnswer.String(), c.noAnswer) << c.what;
    EXPECT_EQ(f.Summary, c.summary) << c.what;
    EXPECT_EQ(f.Source, report::Source::Detected);
    EXPECT_EQ(f.Breach(), "") << c.what;
  }
}

// The two dots enclose an empty label, which a DNS question cannot carry. The failure comes before
// anything is sent, hence no recorded call and a duration of 0.
TEST_F(resolveAsk, AnUnwritableNameIsUnreadableWithoutAQuery) {
  in.Name = "a..b";
  in.Resolvers = {kR1};
  Result r = Run();
  EXPECT_TRUE(fake.calls.empty());
  ASSERT_TRUE(r.Findings);
  EXPECT_EQ(r.Findings->front().NameResolution->NoAnswer, NoAnswer::UnreadableAnswer);
  EXPECT_EQ(r.Findings->front().NameResolution->DurationMS, 0);
}

TEST_F(resolveAsk, NoIdentifierMeansNoQuery) {
  in.Resolvers = {kR1};
  // The source is present, so the check for missing ports passes, but it yields no identifier. The
  // query must then be given up; sending it with a made-up identifier would show in the fake's
  // calls.
  in.QueryID = [] { return std::optional<std::uint16_t>(); };
  Result r = Run();
  EXPECT_TRUE(fake.calls.empty());
  ASSERT_TRUE(r.Findings);
  EXPECT_EQ(r.Findings->front().NameResolution->NoAnswer, NoAnswer::TransportError);
}

// No resolvers are set, so the system finding is the only one and its summary can be checked
// alone.
TEST_F(resolveAsk, SystemSummaries) {
  const std::string builtIn = "through the resolver built into this program, because the platform's own was not used";
  struct Case {
    const char* what;
    SystemAnswer answer;
    NameSources sources;
    base::Error sourcesError;
    std::string summary;
  };
  // The remarks about name sources appear only when the answer did not come through the platform,
  // with a read error, an undeclared order and a declared order each worded differently. The entry
  // files6 checks that whole words are compared: it begins with files but must not count as the
  // hosts file.
  const std::vector<Case> cases{
      {"platform, found", Resolved({"192.0.2.1", "2001:db8::1"}), {}, {},
       "the system view resolved svc.example to 2 address(es) through the resolver this platform uses"},
      {"platform, none", Resolved({}), {}, {},
       "the system view found no address for svc.example through the resolver this platform uses"},
      {"platform, failed", NoAnswerFrom(NoAnswer::TransportError), {}, {},
       "the system view got no answer for svc.example through the resolver this platform uses: sending the query or "
       "reading the reply failed"},
      {"built in, sources unreadable", {{"192.0.2.1"}, false, {}}, {}, base::Error::New("unreadable"),
       "the system view resolved svc.example to 1 address(es) " + builtIn +
           ", and where this system looks names up could not be read, so this row does not say"},
      {"built in, undeclared", {{}, false, {}}, {}, {},
       "the system view found no address for svc.example " + builtIn +
           ", and this system records no order of its own for name sources, so that order is the platform default"},
      {"built in, files", {{"192.0.2.1"}, false, {}}, {{"files", "dns"}, true, {}}, {},
       "the system view resolved svc.example to 1 address(es) " + builtIn +
           ", which looks in the hosts file as well as in DNS - our own view never does, under any configuration"},
      {"built in, dns only", {{"192.0.2.1"}, false, {}}, {{"dns", "files6"}, true, {}}, {},
       "the system view resolved svc.example to 1 address(es) " + builtIn +
           ", which does not look in the hosts file, so neither view does"},
      {"platform, from the hosts file", {.Addresses = {"192.0.2.1"}, .ViaPlatform = true, .From = "/etc/hosts"}, {}, {},
       "the system view resolved svc.example to 1 address(es) through the resolver this platform uses, which took "
       "them from /etc/hosts rather than from DNS"},
  };
  for (const Case& c : cases) {
    in.System = Platform(c.answer);
    in.Sources = c.sources;
    in.SourcesError = c.sourcesError;
    Result r = Run();
    ASSERT_TRUE(r.Findings) << c.what;
    const report::Finding& f = r.Findings->back();
    EXPECT_EQ(f.Summary, c.summary) << c.what;
    EXPECT_EQ(f.Source, c.answer.ViaPlatform ? report::Source::Detected : report::Source::Derived) << c.what;
    // The clock moves 10 ms per reading, so this value means one reading before the lookup and one
    // after it. An extra reading in between would make it 20.
    EXPECT_EQ(f.NameResolution->DurationMS, 10) << c.what;
    EXPECT_EQ(f.Breach(), "") << c.what;
  }
}

// What programs get is handed on for the layer that judges what they reach.
TEST_F(resolveAsk, TheSystemViewIsHandedOnWhenItHasAddresses) {
  in.Resolvers = {kR1};
  fake.Set(kR1, A, Answers(A, {V4(192, 0, 2, 1), V4(192, 0, 2, 2)}));
  fake.Set(kR1, AAAA, Answers(AAAA, {}));
  in.System = Platform({.Addresses = {"192.0.2.2"}, .ViaPlatform = true, .From = "/etc/hosts"});
  Result r = Run();
  ASSERT_TRUE(r.System);
  EXPECT_EQ(r.System->Addresses, std::vector<std::string>{"192.0.2.2"});
  EXPECT_EQ(r.System->From, "/etc/hosts");

  // An empty answer and a failed one are treated alike here: with no addresses there is nothing to
  // hand on, so System stays unset.
  for (const SystemAnswer& none : {Resolved({}), NoAnswerFrom(NoAnswer::Timeout)}) {
    in.System = Platform(none);
    EXPECT_EQ(Run().System, std::nullopt);
  }
  in.System = nullptr;
  EXPECT_EQ(Run().System, std::nullopt);
}

// A step of 1,250,999 µs is 1250.999 ms and must be reported as 1250, so the fraction is cut off
// and not rounded. A clock that runs backwards gives 0.
TEST_F(resolveAsk, DurationsComeFromTheClockAndNeverGoNegative) {
  in.Resolvers = {kR1};
  fake.Set(kR1, A, Answers(A, {V4(192, 0, 2, 1)}));
  fake.Set(kR1, AAAA, Answers(AAAA, {}));
  in.Now = SteppingClock(1'250'999us);
  Result r = Run();
  EXPECT_EQ(r.Findings->front().NameResolution->DurationMS, 1250);

  in.Now = SteppingClock(-3s);  // the wall clock set back between readings
  r = Run();
  EXPECT_EQ(r.Findings->front().NameResolution->DurationMS, 0);
  EXPECT_EQ(r.Findings->front().Breach(), "");
}

// Two queries draw 0x4001 and 0x4002, one identifier each. The A reply comes back with 0x4000 and
// must be rejected although its question matches.
TEST_F(resolveAsk, QueriesCarryFreshIdentifiersAndTheAnswerMustMatch) {
  in.Resolvers = {kR1};
  // A reply carrying the previous query's identifier is not this query's.
  fake.Set(kR1, A, [](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
    return ReplyBuilder(static_cast<std::uint16_t>(id - 1)).Question(name, A).Bytes();
  });
  fake.Set(kR1, AAAA, Answers(AAAA, {}));
  Result r = Run();
  EXPECT_EQ(lastID, 0x4002);
  EXPECT_EQ(r.Findings->front().NameResolution->NoAnswer, NoAnswer::UnreadableAnswer);
  // The AAAA reply is still accepted, so a rejected reply does not spoil the queries after it.
  EXPECT_EQ(r.Findings->back().NameResolution->NoAnswer, NoAnswer());
}

}  // namespace
}  // namespace vantrel::core::resolve
