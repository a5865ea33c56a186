/*
 * Runs Lookup against a fake exchange whose replies are set per resolver and record type, so no
 * network is used. Run builds a fresh lookup over the fixture's fake and identifier counter; the
 * tests then check the returned addresses or the exact error text, and in places how many
 * exchanges were made. The last test wraps the fake in an exchange that blocks, to see how the
 * shared deadline is spent.
 */
#include "internal/adapter/dns/lookup.hpp"

#include <gtest/gtest.h>

#include "internal/core/resolve/fake_test_support.hpp"

namespace vantrel::adapter::dns {
namespace {

using namespace std::chrono_literals;
using core::resolve::testing::Answers;
using core::resolve::testing::Bytes;
using core::resolve::testing::Fails;
using core::resolve::testing::FakeExchange;
using core::resolve::testing::NXDomain;
using core::resolve::testing::ReplyBuilder;
using core::resolve::testing::V4;
using core::dnsmsg::A;
using core::dnsmsg::AAAA;
using Addresses = std::vector<std::string>;

constexpr const char* kR1 = "192.0.2.53";
constexpr const char* kR2 = "192.0.2.54";

class LookupTest : public ::testing::Test {
 protected:
  // The default order matters to the tests: kR1 is asked before kR2, so kR1's replies decide
  // whether kR2 is reached.
  base::Result<Addresses> Run(const std::string& host, std::vector<std::string> resolvers = {kR1, kR2}) {
    return Lookup(fake.Port(), std::move(resolvers), [this] { return ++id; }, 100ms)(host);
  }
  FakeExchange fake;
  // Raised before use, so the first query carries 1, the next 2, and each reply is built for the
  // identifier its query had.
  std::uint16_t id = 0;
};

TEST_F(LookupTest, MissingPiecesAreSaid) {
  auto none = Lookup(nullptr, {kR1}, [] { return std::uint16_t{1}; }, 100ms)("svc.example");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Message(), "this build has no way to ask a resolver anything");
  // A missing identifier source gives the same message as a missing exchange, because one check
  // covers both.
  auto noID = Lookup(fake.Port(), {kR1}, nullptr, 100ms)("svc.example");
  ASSERT_FALSE(noID);
  EXPECT_EQ(noID.error().Message(), "this build has no way to ask a resolver anything");
  auto nobody = Run("svc.example", {});
  ASSERT_FALSE(nobody);
  EXPECT_EQ(nobody.error().Message(), "this machine lists no resolver to ask");
}

TEST_F(LookupTest, ARefusedResolverIsPassedForTheNext) {
  const base::Error refused = base::Wrapf(core::resolve::ErrRefused, "{}: no", core::resolve::ErrRefused);
  fake.Set(kR1, A, Fails(refused));
  fake.Set(kR1, AAAA, Fails(refused));
  // An empty A reply does not end the lookup, so kR2 is still asked for AAAA and its address is
  // the one returned.
  fake.Set(kR2, A, Answers(A, {}));
  fake.Set(kR2, AAAA, Answers(AAAA, {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}}));
  auto found = Run("svc.example");
  ASSERT_TRUE(found) << found.error().Message();
  EXPECT_EQ(*found, Addresses{"2001:db8::7"});
}

TEST_F(LookupTest, TheFirstAddressesEndTheLookup) {
  fake.Set(kR1, A, Answers(A, {V4(192, 0, 2, 1), V4(192, 0, 2, 2)}));
  auto found = Run("svc.example");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (Addresses{"192.0.2.1", "192.0.2.2"}));
  // One call proves that neither AAAA nor kR2 was asked once the A reply held addresses.
  EXPECT_EQ(fake.calls.size(), 1u);
}

// The failures come after the empty replies here, and must not turn the known "no address" into an
// error.
TEST_F(LookupTest, ReadableRepliesWithoutAddressesAreAnAnswer) {
  fake.Set(kR1, A, NXDomain(A));
  fake.Set(kR1, AAAA, NXDomain(AAAA));
  fake.Set(kR2, A, Fails(base::Error::New("network is unreachable")));
  fake.Set(kR2, AAAA, Fails(base::Error::New("network is unreachable")));
  auto found = Run("svc.example");
  ASSERT_TRUE(found) << found.error().Message();
  EXPECT_TRUE(found->empty());
}

TEST_F(LookupTest, EveryReplyTruncatedNamesTheLast) {
  auto truncated = [](core::dnsmsg::Type type) {
    return [type](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
      // The record holds a well-sized address, 4 bytes for A and 16 for AAAA, so the truncation
      // mark alone makes the reply unusable.
      return ReplyBuilder(id).Truncated().Question(name, type).Answer(type, Bytes(type == A ? 4 : 16, 1)).Bytes();
    };
  };
  for (const char* r : {kR1, kR2}) {
    fake.Set(r, A, truncated(A));
    fake.Set(r, AAAA, truncated(AAAA));
  }
  auto found = Run("svc.example");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().Message(),
            "no resolver on this machine gave a usable answer about \"svc.example\": resolver 192.0.2.54 truncated its "
            "answer about \"svc.example\", so what arrived is not the whole list");
}

// The empty label between the two dots cannot be written in a query, so the lookup ends before the
// first exchange.
TEST_F(LookupTest, AHostThatCannotBeAskedIsNoAddressAndNoError) {
  auto found = Run("a..b");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->empty());
  EXPECT_TRUE(fake.calls.empty());
}

// A resolver that never answers spends the one deadline; every later
// exchange of that lookup starts with it already passed.
TEST_F(LookupTest, ASilentFirstResolverSpendsTheWholeDeadline) {
  std::vector<std::pair<std::string, bool>> calls;
  core::resolve::Exchange silentFirst = [&](const base::Context& ctx, const std::string& resolver,
                                            std::span<const std::uint8_t> query) -> base::Result<Bytes> {
    // Records whether the deadline had already passed when the exchange began, before the wait
    // below can use it up.
    calls.emplace_back(resolver, ctx.Done());
    // The hour is far beyond the 100ms budget, so it is the context that ends this wait.
    if (resolver == kR1) ctx.WaitFor(1h);
    if (ctx.Done()) return base::Fail(base::Wrapf(core::resolve::ErrTimeout, "{}", core::resolve::ErrTimeout));
    return fake.Port()(ctx, resolver, query);
  };
  // A good answer stands ready at kR2, so the failure below can come just from the spent deadline.
  fake.Set(kR2, A, Answers(A, {V4(192, 0, 2, 1)}));
  const auto start = std::chrono::steady_clock::now();
  auto found = Lookup(silentFirst, {kR1, kR2}, [this] { return ++id; }, 100ms)("svc.example");
  const auto took = std::chrono::steady_clock::now() - start;

  ASSERT_FALSE(found);
  EXPECT_TRUE(base::Is(found.error(), core::resolve::ErrTimeout));
  // Two resolvers times two types: the loop still goes through every question after the deadline.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[0].second);
  for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_TRUE(calls[i].second) << i;
  // The lower bound shows the wait was real; the wide upper one leaves room for a slow machine
  // while ruling out the full hour.
  EXPECT_GE(took, 100ms);
  EXPECT_LT(took, 10s);
}

}  // namespace
}  // namespace vantrel::adapter::dns
