/*
 * Checks the time budget, the redaction, the allowed set and the resolver listing against fixed
 * inputs. The redaction and allowed-set tests read a URL with ReadTarget, build the object under
 * test from it and query the result. Permits shows why a place is allowed, while Len shows that
 * nothing else slipped in.
 */
#include "internal/app/cli/front.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "internal/app/cli/budget.hpp"
#include "internal/app/cli/target.hpp"

namespace vantrel::app::cli {
namespace {

using core::allowed::Reason;

const adapter::dns::Nameservers kOneResolver{.ToAsk = {"10.0.0.1"}, .Known = {"10.0.0.1"}};

// Zero gives the same 24 hours as 86400 seconds, so it does not mean an immediate timeout.
TEST(Budget, ZeroIsADayAndOtherValuesAreCutToTheNanosecond) {
  EXPECT_EQ(Budget(0), std::chrono::hours(24));
  EXPECT_EQ(Budget(2.5), std::chrono::milliseconds(2500));
  EXPECT_EQ(Budget(0.001), std::chrono::milliseconds(1));
  EXPECT_EQ(Budget(86400), std::chrono::hours(24));
}

TEST(RedactionFor, BothSpellingsOfAnInternationalHostShareOnePseudonym) {
  auto urls = ReadTarget("https://bücher.example/");
  ASSERT_TRUE(urls.has_value());
  adapter::dns::Nameservers listing{.Known = {"10.0.0.1", "10.0.0.10"}};
  auto redaction = RedactionFor(true, urls->wire, urls->typed, listing);
  EXPECT_EQ(redaction.Text("bücher.example and xn--bcher-kva.example via 10.0.0.10, 10.0.0.1"),
            "[host-1] and [host-1] via [resolver-1], [resolver-2]");
}

// The host stays readable and only the u:p part before the @ is replaced.
TEST(RedactionFor, WithoutRedactOnlyCredentialsAreMasked) {
  auto urls = ReadTarget("https://example.com/");
  auto redaction = RedactionFor(false, urls->wire, urls->typed, {});
  EXPECT_EQ(redaction.Text("http://u:p@example.com:1"), "http://[redacted]@example.com:1");
}

TEST(AllowedTargets, HoldsTheTargetAsWrittenAndGrowsThroughTheAuthorisers) {
  auto urls = ReadTarget("https://Example.com:8443/x");
  AllowedSet allowed = AllowedTargets(urls->wire, "", kOneResolver);
  EXPECT_EQ(allowed->Permits("example.com:8443").reason, Reason::Target);
  EXPECT_EQ(allowed->Len(), 2u);

  AddressAuthoriser(urls->wire, allowed)({"192.0.2.7", "2001:db8::1", "not-an-address"});
  EXPECT_EQ(allowed->Permits("192.0.2.7:8443").reason, Reason::ResolvedAddress);
  EXPECT_EQ(allowed->Permits("[2001:db8::1]:8443").reason, Reason::ResolvedAddress);
  // Two of the three addresses were added; "not-an-address" gives no place and is skipped.
  EXPECT_EQ(allowed->Len(), 4u);

  ProxyAuthoriser(allowed)({"proxy.example:3128"});
  EXPECT_EQ(allowed->Permits("proxy.example:3128").reason, Reason::Proxy);
}

TEST(AllowedTargets, HoldsTheScriptsPlaceAndGrowsByTheScriptsTheProxyLayerNames) {
  auto urls = ReadTarget("https://example.com/");
  AllowedSet allowed = AllowedTargets(urls->wire, "http://u:p@WPAD.example/proxy.pac", kOneResolver);
  // The script's place drops the credentials and the path, has its host in lower case and takes
  // port 80 from http.
  EXPECT_EQ(allowed->Permits("wpad.example:80").reason, Reason::PACFile);
  EXPECT_EQ(allowed->Len(), 3u);

  ScriptAuthoriser(allowed)({"https://[2001:db8::5]/p.pac", "ftp://files.example/p.pac", "http://h:0/"});
  EXPECT_EQ(allowed->Permits("[2001:db8::5]:443").reason, Reason::PACFile);
  // Of the three scripts only the https one adds a place, with the default 443; the ftp URL and
  // port 0 add nothing.
  EXPECT_EQ(allowed->Len(), 4u);
}

// ToAsk holds one resolver and Known four, so this fails if the set is filled from ToAsk.
TEST(AllowedTargets, HoldsEveryKnownResolverInBothSpellings) {
  auto urls = ReadTarget("https://example.com/");
  adapter::dns::Nameservers listing{
      .ToAsk = {"10.0.0.1"}, .Known = {"10.0.0.1", "2001:DB8:0::53", "fe80::1%eth0", "192.0.2.1"}};
  AllowedSet allowed = AllowedTargets(urls->wire, "", listing);
  for (const char* place : {"10.0.0.1:53", "[2001:db8::53]:53", "[2001:DB8:0::53]:53",
                            "[fe80::1%eth0]:53", "192.0.2.1:53"}) {
    EXPECT_EQ(allowed->Permits(place).reason, Reason::Resolver) << place;
  }
  EXPECT_FALSE(allowed->Permits("127.0.0.1:53").permitted);
  // One target, four resolvers and one extra spelling make six: only 2001:DB8:0::53 is written
  // differently from its target form.
  EXPECT_EQ(allowed->Len(), 6u);
}

TEST(AllowedTargets, WithNoKnownResolverTheLoopbackFallbacksAreAllowed) {
  auto urls = ReadTarget("https://example.com/");
  AllowedSet allowed = AllowedTargets(urls->wire, "", {});
  EXPECT_EQ(allowed->Permits("127.0.0.1:53").reason, Reason::Resolver);
  EXPECT_EQ(allowed->Permits("[::1]:53").reason, Reason::Resolver);
  // The target and the two loopback places.
  EXPECT_EQ(allowed->Len(), 3u);
}

TEST(AllowedTargets, AnAddressAuthorisedWithoutAWrittenPortTakesTheDefault) {
  auto urls = ReadTarget("http://example.com/");
  AllowedSet allowed = AllowedTargets(urls->wire, "", kOneResolver);
  // The target wrote no port and is looked up without one, whereas an authorised address carries
  // the default 80.
  EXPECT_TRUE(allowed->Permits("example.com").permitted);
  AddressAuthoriser(urls->wire, allowed)({"192.0.2.7"});
  EXPECT_TRUE(allowed->Permits("192.0.2.7:80").permitted);
}

TEST(AllowedTargets, AnEmptyPortIsNoWrittenPort) {
  for (const char* url : {"http://example.com:/", "http://[2001:db8::1]:/"}) {
    auto urls = ReadTarget(url);
    ASSERT_TRUE(urls.has_value()) << url;
    AllowedSet allowed = AllowedTargets(urls->wire, "", kOneResolver);
    std::string host = urls->wire.Hostname();
    // Hostname gives an IPv6 address without brackets, so a host that contains a colon gets them
    // back before the lookup.
    std::string place = host.find(':') == std::string::npos ? host : "[" + host + "]";
    EXPECT_TRUE(allowed->Permits(place).permitted) << url;
  }
}

// A default Environment has no nameservers operation, so the answer must be an error in the
// listing and not a failed call.
TEST(Enumerate, WithoutAListingOperationSaysSo) {
  Listing listing = Enumerate(Environment{});
  EXPECT_TRUE(listing.nameservers.ToAsk.empty());
  EXPECT_EQ(listing.err.Message(),
            "this build has no way to enumerate the resolvers this machine uses");
}

}  // namespace
}  // namespace vantrel::app::cli
