/*
 * Exercises the allowed set through its public calls: how places are matched, what is refused, and
 * how a frozen copy parts from its source. An Error converts to true when something was refused,
 * so EXPECT_FALSE around Allow means the place was accepted. Refusal texts are compared whole, so
 * rewording one in Allow means changing it here too.
 */
#include "internal/core/allowed/allowed.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::allowed {
namespace {

TEST(Targets, PlacesCompareTrimmedAndLowerCased) {
  Targets set = New();
  EXPECT_FALSE(set.Allow("  Example.COM:443\t", Reason::Target));
  // C3 9C is the capital Ü and C3 BC the small one, so lower-casing must reach beyond ASCII for
  // the later lookup to succeed. The literal is split because a hex escape would otherwise swallow
  // the C of CHER.
  EXPECT_FALSE(set.Allow("B\xc3\x9c" "CHER.de:443", Reason::Target));
  EXPECT_FALSE(set.Allow("example.com:443", Reason::Proxy));  // the first reason stays
  EXPECT_EQ(set.Len(), 2u);
  for (const char* asked : {"example.com:443", " EXAMPLE.com:443 ", "b\xc3\xbc" "cher.de:443"}) {
    Permit p = set.Permits(asked);
    EXPECT_TRUE(p.permitted) << asked;
    EXPECT_EQ(p.reason, Reason::Target) << asked;
  }
  Permit other = set.Permits("example.com:80");
  EXPECT_FALSE(other.permitted);
  EXPECT_TRUE(other.reason.Empty());
  EXPECT_FALSE(Targets().Permits("").permitted);
}

TEST(Targets, RefusalsLeaveTheSetAsItWas) {
  Targets set = New();
  base::Error empty = set.Allow(" \t\n", Reason::Resolver);
  EXPECT_EQ(empty.Message(), "an empty target cannot be allowed, and resolver is not a reason to try");
  // Reasons are matched exactly, unlike places: the capital R alone makes this word unregistered.
  base::Error odd = set.Allow("10.0.0.1:53", Reason("Resolver"));
  EXPECT_EQ(odd.Message(),
            "\"Resolver\" is not one of the five derivations rule 16 permits, so 10.0.0.1:53 may not be allowed");
  EXPECT_TRUE(set.Allow("x:1", Reason("")));
  EXPECT_EQ(set.Len(), 0u);
}

TEST(Targets, FrozenCopyRefusesAndDoesNotFollow) {
  Targets set = New();
  ASSERT_FALSE(set.Allow("10.0.0.1:53", Reason::Resolver));
  Targets frozen = set.Freeze();
  base::Error refused = frozen.Allow(" New\"Host:1 ", Reason::Proxy);
  EXPECT_EQ(refused.Message(),
            "\"new\\\"host:1\" cannot be added: this is a frozen copy of the allowed set, to which nothing "
            "may be added, because the copy exists so that a reader on another thread gets an answer that "
            "cannot change under it");
  // Added after the freeze, so it must show up in the source and not in the copy.
  EXPECT_FALSE(set.Allow("proxy:3128", Reason::Proxy));
  EXPECT_TRUE(set.Permits("proxy:3128").permitted);
  EXPECT_FALSE(frozen.Permits("proxy:3128").permitted);
  EXPECT_TRUE(frozen.Permits("10.0.0.1:53").permitted);
  EXPECT_EQ(frozen.Len(), 1u);
}

TEST(AllowedReason, FiveWordsWithMeanings) {
  EXPECT_EQ(Reason::PACFile.Meaning(), "the address the PAC file is fetched from");
  EXPECT_TRUE(Reason::ResolvedAddress.Valid());
  EXPECT_EQ(Reason::ResolvedAddress.String(), "resolved_address");
  EXPECT_FALSE(Reason("TARGET").Valid());
  EXPECT_EQ(Reason("dns").Meaning(), "");
}

}  // namespace
}  // namespace vantrel::core::allowed
