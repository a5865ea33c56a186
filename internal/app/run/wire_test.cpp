/*
 * Checks what the later layers are given and what a broken answer holds back. The fixture swaps
 * entry operations for fakes that return prepared results and record, in Seen, what their input
 * readers yield and which authorisers ran. A test prepares the results, builds a table with Wire,
 * walks it in layer order and compares Seen with what the earlier layers should have handed on.
 * Wire copies the wiring and the entries, so both have to be set before the table is built.
 */
#include "internal/app/run/wire.hpp"

#include <gtest/gtest.h>

#include "internal/app/run/contract.hpp"
#include "internal/app/run/fixture_test.hpp"
#include "internal/core/resolve/fake_test_support.hpp"

namespace vantrel::app::run {
namespace {

namespace core = vantrel::core;
using core::layer::ID;
using core::report::OptionalList;
using core::status::Reason;
using core::status::Status;
using Addresses = OptionalList<std::string>;

// What the later layers were handed, and which authorisers were called.
struct Seen {
  // An absent list is also how reach starts, so this count is what proves that L3 was asked at
  // all.
  int reachAsked = 0;
  Addresses reach;
  std::optional<core::resolve::SystemView> reachSystem;
  Addresses handshake;
  std::optional<core::trust::Chain> chain;
  bool chainWhole = false;
  std::optional<core::report::Certificate> leaf;
  // Starts at a value the slot does not start with: 0 afterwards means L5 read an untouched slot,
  // -1 that it was not asked.
  int otherChains = -1;
  std::vector<Addresses> authorised;
  std::vector<std::vector<std::string>> scripts;
  std::vector<std::vector<std::string>> proxies;
  int challenged = 0;
};

// Walks the table in order, as Execute does.
void walk(const Layers& table) {
  for (const ID& id : core::layer::All()) table.at(id)(base::Context::Background());
}

// The lambdas capture this, so a table built from them must not be called after the fixture is
// gone. L0, L1 and L2 keep their default entries until a test replaces them.
class WireTest : public ::testing::Test {
 protected:
  WireTest() {
    wiring.Authorise = [this](const std::vector<std::string>& a) { seen.authorised.emplace_back(a); };
    wiring.AuthoriseScripts = [this](const std::vector<std::string>& s) { seen.scripts.push_back(s); };
    wiring.AuthoriseProxies = [this](const std::vector<std::string>& p) { seen.proxies.push_back(p); };
    entries.Reach = [this](const base::Context&, const core::tcp::Input& in) {
      ++seen.reachAsked;
      // The reader is called during the walk; called while the table is being built, it would find
      // the slot still absent.
      seen.reach = in.Addresses();
      seen.reachSystem = in.System();
      return reach;
    };
    entries.Handshake = [this](const base::Context&, const core::handshake::Input& in) {
      seen.handshake = in.Addresses();
      return handshake;
    };
    entries.Trust = [this](const base::Context&, const core::trust::Input& in) {
      seen.chain = in.PresentedChain();
      seen.chainWhole = in.ChainComplete();
      seen.leaf = in.PresentedLeaf();
      seen.otherChains = in.OtherChains();
      return core::trust::Result{Status::Fail, {}, "refused", std::nullopt};
    };
  }

  void resolveTo(Status status, Reason reason, Addresses addresses,
                 std::optional<core::resolve::SystemView> system = std::nullopt) {
    entries.Resolution = [=](const base::Context&, const core::resolve::Input&) {
      return core::resolve::Result{status, reason, "resolved", std::nullopt, addresses, system};
    };
  }

  Wiring wiring;
  Entries entries;
  Seen seen;
  core::tcp::Result reach{Status::Unknown, Reason::ProbeError, "not implemented", std::nullopt,
                          std::nullopt};
  core::handshake::Result handshake{};
};

// Each ID needs a callable, not just a key: an empty row would pass contains() alone.
TEST_F(WireTest, EveryDeclaredLayerHasARow) {
  Layers table = Wire(Wiring{});
  for (const ID& id : core::layer::All()) {
    ASSERT_TRUE(table.contains(id)) << id.String();
    EXPECT_TRUE(table.at(id)) << id.String();
  }
  Answer a = NotImplemented()(base::Context::Background());
  EXPECT_EQ(a.Status, Status::Unknown);
  EXPECT_EQ(a.Reason, Reason::ProbeError);
  EXPECT_EQ(a.Detail, "not implemented");
  EXPECT_FALSE(a.Findings.has_value());
}

// A WARN with a reason breaks the contract, so the listed address reaches neither the slot nor the
// authoriser, which is not even called with an empty list.
TEST_F(WireTest, BrokenResolutionHandsOnNothingAndAuthorisesNothing) {
  resolveTo(Status::Warn, Reason::Timeout, std::vector<std::string>{"192.0.2.1"});
  walk(Wire(wiring, entries));
  EXPECT_TRUE(seen.authorised.empty());
  ASSERT_EQ(seen.reachAsked, 1);
  EXPECT_EQ(seen.reach, std::nullopt);  // absent, not empty
}

// Counterpart of the absent case: a clean FAIL that found nothing calls the authoriser once, with
// an empty list, and L3 reads a list that is present but has no entries.
TEST_F(WireTest, CleanResolutionWithNoAddressesHandsOnAnEmptyList) {
  resolveTo(Status::Fail, {}, std::vector<std::string>{});
  walk(Wire(wiring, entries));
  ASSERT_EQ(seen.authorised.size(), 1u);
  EXPECT_EQ(seen.authorised[0], Addresses(std::vector<std::string>{}));
  ASSERT_TRUE(seen.reach.has_value());
  EXPECT_TRUE(seen.reach->empty());
}

TEST_F(WireTest, CleanAnswersHandTheirResultsOnDownTheLayers) {
  resolveTo(Status::Pass, {}, std::vector<std::string>{"192.0.2.1", "2001:db8::1"});
  // Of the two resolved addresses just the second is connected, so the single entry L4 sees must
  // come from L3's slot, not L1's.
  reach = {Status::Pass, {}, "", std::nullopt, std::vector<std::string>{"2001:db8::1"}};
  core::report::Certificate leaf;
  leaf.Subject = "CN=example.com";
  handshake.Status = Status::Pass;
  handshake.Presented = std::vector<core::handshake::Block>{{0x30, 0x01}, {0x30, 0x02}};
  handshake.ChainWhole = true;
  handshake.Leaf = leaf;
  handshake.OtherChains = 2;

  walk(Wire(wiring, entries));
  EXPECT_EQ(seen.authorised.at(0), Addresses(std::vector<std::string>{"192.0.2.1", "2001:db8::1"}));
  EXPECT_EQ(seen.reach, Addresses(std::vector<std::string>{"192.0.2.1", "2001:db8::1"}));
  EXPECT_EQ(seen.handshake, Addresses(std::vector<std::string>{"2001:db8::1"}));
  // The fake returned a copy, so the fixture's chain is still whole after handshakeRow moved from
  // its own.
  EXPECT_EQ(seen.chain, handshake.Presented);
  EXPECT_TRUE(seen.chainWhole);
  ASSERT_TRUE(seen.leaf.has_value());
  EXPECT_EQ(seen.leaf->Subject, "CN=example.com");
  EXPECT_EQ(seen.otherChains, 2);
}

TEST_F(WireTest, TheSystemViewReachesLayerL3OnlyFromACleanAnswer) {
  const core::resolve::SystemView system{{"192.0.2.1"}, "/etc/hosts"};
  resolveTo(Status::Pass, {}, std::vector<std::string>{"192.0.2.1", "192.0.2.2"}, system);
  walk(Wire(wiring, entries));
  ASSERT_TRUE(seen.reachSystem.has_value());
  EXPECT_EQ(seen.reachSystem->Addresses, system.Addresses);
  EXPECT_EQ(seen.reachSystem->From, "/etc/hosts");

  // Same view, broken answer. Wire makes new slots for this table, so the view from the first walk
  // cannot show through.
  resolveTo(Status::Warn, Reason::Timeout, std::vector<std::string>{"192.0.2.1"}, system);
  walk(Wire(wiring, entries));
  EXPECT_EQ(seen.reachSystem, std::nullopt);
}

TEST_F(WireTest, BrokenHandshakeLeavesTheChainSlotsEmpty) {
  resolveTo(Status::Pass, {}, std::vector<std::string>{"192.0.2.1"});
  reach = {Status::Pass, {}, "", std::nullopt, std::vector<std::string>{"192.0.2.1"}};
  handshake.Status = Status::Pass;
  handshake.Reason = Reason::Timeout;  // PASS with a reason breaks the contract
  handshake.Presented = std::vector<core::handshake::Block>{{0x30}};
  handshake.ChainWhole = true;
  handshake.OtherChains = 1;

  walk(Wire(wiring, entries));
  // The slots keep their initial values although the fake offered a chain, a true flag and a count
  // of 1. Since Seen starts at -1, the 0 below also shows that L5 was asked.
  EXPECT_EQ(seen.chain, std::nullopt);
  EXPECT_FALSE(seen.chainWhole);
  EXPECT_FALSE(seen.leaf.has_value());
  EXPECT_EQ(seen.otherChains, 0);
}

// L1 runs core::resolve::Ask itself on an empty input, and the fixture's default results for L3
// and L4 carry nothing to hand on.
TEST_F(WireTest, TheStubLayersLeaveEverySlotAbsent) {
  walk(Wire(wiring, entries));  // L1 has no ports: no addresses at all
  EXPECT_EQ(seen.reach, std::nullopt);
  EXPECT_EQ(seen.handshake, std::nullopt);
  EXPECT_EQ(seen.chain, std::nullopt);
}

// A resolver that says the name does not exist and still lists an address:
// the layer reports the reply as it came, and the run's contract refuses it.
TEST_F(WireTest, NXDomainWithRecordsDegradesTheRowAndHandsOnNothing) {
  using namespace core::resolve::testing;
  FakeExchange fake;
  fake.Set("192.0.2.53", core::dnsmsg::A, Answers(core::dnsmsg::A, {V4(192, 0, 2, 1)}, 3));
  fake.Set("192.0.2.53", core::dnsmsg::AAAA, NXDomain(core::dnsmsg::AAAA));
  wiring.Resolution.Name = "svc.example";
  wiring.Resolution.Resolvers = {"192.0.2.53"};
  wiring.Resolution.Exchange = fake.Port();
  wiring.Resolution.QueryID = [] { return std::uint16_t{7}; };
  wiring.Resolution.Now = [] { return base::Instant{}; };
  Layers table = Wire(wiring, entries);

  Answer l1 = table.at(ID::L1)(base::Context::Background());
  EXPECT_NE(contractBreach(l1), "");
  // L1 runs a second time on the same table and is refused again, so its slots are still absent
  // when L3 reads them.
  walk(table);
  EXPECT_TRUE(seen.authorised.empty());
  ASSERT_EQ(seen.reachAsked, 1);
  EXPECT_EQ(seen.reach, std::nullopt);
}

// Read, then the scripts are authorised, then Ask; only a clean Ask has its
// proxies authorised and challenged.
class ProxyRowTest : public WireTest {
 protected:
  ProxyRowTest() {
    entries.ProxyRead = [](const base::Context&, const core::proxy::Input&) {
      core::proxy::Reading r;
      r.Scripts = {"http://wpad.example/wpad.dat"};
      return r;
    };
    entries.ProxyAsk = [this](const base::Context&, const core::proxy::Input&, core::proxy::Reading) {
      return asked;
    };
    entries.ProxyChallenge = [this](const base::Context&, const core::proxy::Input&,
                                    core::proxy::Result r) {
      ++seen.challenged;
      r.Detail = "challenged";
      return r;
    };
    core::proxy::Endpoint skipped;
    // Carries a skip reason, so Dialable() has to leave it out: two endpoints go in, one proxy is
    // authorised.
    skipped.Address = "bad entry";
    skipped.Skip = "not an address";
    core::proxy::Endpoint dialable;
    dialable.Address = "proxy.example:3128";
    asked.Status = Status::Pass;
    asked.Endpoints = {skipped, dialable};
  }

  // L2 reads no slots, so its row can be called without walking L1 first.
  Answer proxyAnswer() { return Wire(wiring, entries).at(ID::L2)(base::Context::Background()); }

  core::proxy::Result asked;
};

TEST_F(ProxyRowTest, CleanAskAuthorisesDialableProxiesThenChallenges) {
  Answer a = proxyAnswer();
  EXPECT_EQ(a.Detail, "challenged");
  EXPECT_EQ(seen.scripts, (std::vector<std::vector<std::string>>{{"http://wpad.example/wpad.dat"}}));
  EXPECT_EQ(seen.proxies, (std::vector<std::vector<std::string>>{{"proxy.example:3128"}}));
  EXPECT_EQ(seen.challenged, 1);
}

// proxyRow returns the broken answer as it is, hence WARN here; the change to UNKNOWN is left to
// resultOf.
TEST_F(ProxyRowTest, BrokenAskIsTheAnswerAtOnce) {
  asked.Status = Status::Warn;  // WARN without a detail
  Answer a = proxyAnswer();
  EXPECT_EQ(a.Status, Status::Warn);
  EXPECT_EQ(seen.scripts.size(), 1u);  // Read's scripts were authorised before Ask
  EXPECT_TRUE(seen.proxies.empty());
  EXPECT_EQ(seen.challenged, 0);
}

// The table holds the callback that was set when Wire ran. Putting another in the fixture's wiring
// afterwards does not reach it, so one walk brings early to 1 and leaves late at 0.
TEST_F(WireTest, WireKeepsItsOwnCopyOfTheWiring) {
  int early = 0, late = 0;
  wiring.Authorise = [&](const std::vector<std::string>&) { ++early; };
  resolveTo(Status::Pass, {}, std::vector<std::string>{"192.0.2.1"});
  Layers table = Wire(wiring, entries);
  wiring.Authorise = [&](const std::vector<std::string>&) { ++late; };
  walk(table);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
}

}  // namespace
}  // namespace vantrel::app::run
