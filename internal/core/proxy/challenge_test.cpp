/*
 * Checks how Challenge grades a URL and which rows it adds, with canned answers in place of real
 * proxies. Each test that asks something fills a fakeProxies table and passes a list of endpoints
 * to challenge, which wraps them in a result already graded Pass. Whether that grade and its
 * detail survive shows if Challenge replaced them.
 */
#include <gtest/gtest.h>

#include <map>

#include "internal/core/proxy/layer_test_support.hpp"

namespace vantrel::core::proxy {
namespace {

Endpoint endpoint(std::string address, bool carried = false, std::string skip = "") {
  return Endpoint{.Address = std::move(address),
                  .Query = Query::Connect,
                  .Authority = "ci.lan:443",
                  .NamedBy = {"environment"},
                  .CarriedCredentials = carried,
                  .Skip = std::move(skip)};
}

// Findings holds an empty list rather than nothing, so a test can dereference it even when
// Challenge returns at once.
Result askedWith(std::vector<Endpoint> endpoints) {
  return Result{.Status = status::Status::Pass,
                .Detail = "as Ask graded it",
                .Findings = std::vector<report::Finding>{},
                .Endpoints = std::move(endpoints)};
}

// Asked stays unset here and in silent(), so the grade for these two comes from Unreached alone.
ChallengeAnswer refused() { return {.Detail = "this proxy could not be reached", .Unreached = Unreached::Refused}; }
ChallengeAnswer silent() { return {.Detail = "no answer in time", .Unreached = Unreached::Silent}; }
ChallengeAnswer status(std::int64_t code, std::vector<report::ProxyAuthScheme> schemes = {}) {
  return {.Asked = true, .Status = code, .Schemes = std::move(schemes)};
}

// Asks each endpoint from a table of answers, noting what it was asked.
struct fakeProxies {
  std::map<std::string, ChallengeAnswer> answers;
  std::vector<ChallengeRequest> asked;

  Input input() {
    Input in;
    in.Target = Target{"https", "ci.lan", ""};
    // The callback keeps a pointer to this object, so the Input must not outlive it. at() throws
    // for an address missing from the table, which makes a forgotten answer fail the test instead
    // of passing as an empty one.
    in.Challenge = [this](const base::Context&, const ChallengeRequest& r) {
      asked.push_back(r);
      return answers.at(r.Endpoint);
    };
    return in;
  }
};

Result challenge(fakeProxies& proxies, std::vector<Endpoint> endpoints) {
  return Challenge(base::Context::Background(), proxies.input(), askedWith(std::move(endpoints)));
}

TEST(Challenge, NoEndpoints) {
  fakeProxies proxies;
  const Result r = challenge(proxies, {});
  EXPECT_EQ(r.Detail, "as Ask graded it");
  EXPECT_TRUE(r.Findings->empty());
}

TEST(Challenge, Grades) {
  fakeProxies proxies{{{"a:1", refused()}, {"b:1", refused()}, {"c:1", status(407)}, {"d:1", silent()}}, {}};
  // Two refused and one 407: the refused proxies decide the grade, and the detail counts 2
  // although three were asked.
  Result r = challenge(proxies, {endpoint("a:1"), endpoint("b:1"), endpoint("c:1")});
  EXPECT_EQ(r.Status, status::Status::Fail);
  EXPECT_TRUE(r.Reason.Empty());
  EXPECT_EQ(r.Detail,
            "2 of the proxies this URL goes through could not be connected to, so a program set to use that proxy "
            "does not reach this URL through it - the rows below say what happened");
  EXPECT_EQ(r.Findings->size(), 3u);

  // The demand outweighs the silent proxy, which the detail does not mention.
  r = challenge(proxies, {endpoint("c:1"), endpoint("d:1")});
  EXPECT_EQ(r.Status, status::Status::Unknown);
  EXPECT_EQ(r.Reason, status::Reason::CredentialsRequired);
  EXPECT_EQ(r.Detail,
            "the proxy this URL goes through demands credentials before it will pass a request, and this run offered "
            "none - so whether this URL can be reached through it was not established");

  r = challenge(proxies, {endpoint("d:1")});
  EXPECT_EQ(r.Reason, status::Reason::Timeout);
  EXPECT_EQ(r.Detail,
            "the proxy this URL goes through did not answer in the time this run allows, so whether this URL can be "
            "reached through that proxy was not established - the row below says what happened");
}

TEST(Challenge, Findings) {
  // g:1 was not asked and gives no reason, while h:1 says it was asked yet has status 0. Each
  // reaches a different fallback text in askProxy.
  fakeProxies proxies{{{"c:1", status(407)},
                       {"e:1", status(407, {{"Basic", "corp"}})},
                       {"f:1", status(200)},
                       {"g:1", ChallengeAnswer{}},
                       {"h:1", ChallengeAnswer{.Asked = true}}},
                      {}};
  // Six endpoints give six rows in this order. c:1 and e:1 answer 407, which makes the count 2,
  // and the credential carried for c:1 alone is enough to add the last clause of the detail.
  const Result r = challenge(proxies, {endpoint("c:1", true), endpoint("e:1"), endpoint("f:1"), endpoint("g:1"),
                                       endpoint("h:1"), endpoint("socks:1", false, "a SOCKS proxy")});
  for (const report::Finding& f : *r.Findings) EXPECT_EQ(f.Breach(), "") << f.Summary;
  EXPECT_EQ(proxies.asked.size(), 5u);  // the skipped one is not asked
  EXPECT_EQ(proxies.asked[0].Authority, "ci.lan:443");
  EXPECT_EQ(r.Detail,
            "2 of the proxies this URL goes through demands credentials before it will pass a request, and this run "
            "offered none - so whether this URL can be reached through it was not established, and the configuration "
            "naming it carries a credential vantrel cut off where it read it, so this machine may not be missing "
            "anything");

  const auto& f = *r.Findings;
  EXPECT_EQ(f[0].Summary, "a proxy https://ci.lan goes through demands credentials before it will pass a request");
  EXPECT_EQ(f[0].ProxyChallenge->Caveats->size(), 2u);  // a credential was cut off; no scheme named
  EXPECT_EQ(f[0].ProxyChallenge->Query, "connect");
  EXPECT_TRUE(f[1].ProxyChallenge->Caveats->empty());
  EXPECT_EQ((*f[1].ProxyChallenge->Schemes)[0].Realm, "corp");
  EXPECT_EQ(f[2].Summary, "a proxy https://ci.lan goes through answered 200 when asked whether it wants credentials");
  EXPECT_EQ(*f[2].ProxyChallenge->Caveats,
            std::vector<std::string>{"only a 407 answers whether a proxy wants credentials, and this code says "
                                     "something else - so what it means for this URL is outside what this run "
                                     "established"});
  EXPECT_EQ(f[3].ProxyChallenge->Detail,
            "vantrel did not ask this proxy and did not record why, which is a gap here rather than anything about "
            "this machine");
  EXPECT_EQ(f[4].ProxyChallenge->Detail,
            "vantrel asked this proxy and did not record what it answered, which is a gap here rather than anything "
            "about this machine");
  EXPECT_FALSE(f[4].ProxyChallenge->Asked);
  EXPECT_EQ(f[5].Summary,
            "a proxy this machine would use for https://ci.lan was not asked whether it wants credentials - a SOCKS "
            "proxy");
}

// What a proxy offers is its own to choose; the schemes and realms of one
// answer are kept to 4 KiB together, and say how much more there was.
TEST(Challenge, OfferedSchemesKeptToOneField) {
  using Schemes = std::vector<report::ProxyAuthScheme>;
  const std::string realm(3000, 'r');
  // Of 20000 one-byte schemes, 4096 fill the limit and 20000 - 4096 = 15904 bytes are dropped. The
  // ending goes on the last realm kept, although that realm is empty.
  Schemes fourKiB(4096, {"a", ""});
  fourKiB.back().Realm = " [… 15904 more bytes]";
  const struct {
    const char* name;
    Schemes offered;
    // What is expected follows from the byte count: for the realm too long, Basic takes 5 bytes,
    // which leaves 4091 of the 70000 and drops 65909.
    Schemes kept;
  } cases[] = {
      {"fits", {{"Basic", "corp"}, {"Negotiate", ""}}, {{"Basic", "corp"}, {"Negotiate", ""}}},
      {"a realm too long", {{"Basic", std::string(70000, 'r')}},
       {{"Basic", std::string(4091, 'r') + " [… 65909 more bytes]"}}},
      {"too many", {{"Basic", realm}, {"Digest", realm}, {"Negotiate", ""}},
       {{"Basic", realm}, {"Digest", std::string(1085, 'r') + " [… 1924 more bytes]"}}},
      {"thousands of schemes", Schemes(20000, {"a", ""}), fourKiB},
  };
  for (const auto& c : cases) {
    fakeProxies proxies{{{"p:1", status(407, c.offered)}}, {}};
    const Result r = challenge(proxies, {endpoint("p:1")});
    const Schemes& kept = *(*r.Findings)[0].ProxyChallenge->Schemes;
    // Stops the test before the loop, which indexes c.kept by the length of kept.
    ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].Scheme, c.kept[i].Scheme) << c.name;
      EXPECT_EQ(kept[i].Realm, c.kept[i].Realm) << c.name;
    }
  }
}

// The callback is left unset, so askProxy makes up the answer itself. That answer is neither a 407
// nor a failure to connect, so no count rises and the grade is untouched, though a row is still
// added.
TEST(Challenge, NoWayToAsk) {
  Input in;
  in.Target = Target{"http", "ci.lan", ""};
  const Result r = Challenge(base::Context::Background(), in, askedWith({endpoint("a:1")}));
  EXPECT_EQ(r.Status, status::Status::Pass);  // Ask's grade stands
  EXPECT_EQ((*r.Findings)[0].ProxyChallenge->Detail,
            "this run was given no way to ask a proxy whether it wants credentials, which is a gap in vantrel rather "
            "than anything about this machine");
}

}  // namespace
}  // namespace vantrel::core::proxy
