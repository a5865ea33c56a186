/*
 * Compares the parsed and the as-written form of a resolver's place, and checks what the parsed
 * one refuses.
 */
#include "internal/adapter/dns/target.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::dns {
namespace {

TEST(Target, WritesTheCanonicalPlaceAndTheRawOne) {
  struct Case {
    std::string resolver, target, raw;
  };
  // The last row shows the two forms part: an IPv4-mapped address becomes plain IPv4 without
  // brackets in the target, while the raw text keeps its colons and so its brackets.
  const Case cases[] = {
      {"10.0.0.1", "10.0.0.1:53", "10.0.0.1:53"},
      {"2001:DB8::0:1", "[2001:db8::1]:53", "[2001:DB8::0:1]:53"},
      {"fe80::1%eth0", "[fe80::1%eth0]:53", "[fe80::1%eth0]:53"},
      {"::ffff:10.0.0.1", "10.0.0.1:53", "[::ffff:10.0.0.1]:53"},
  };
  for (const Case& c : cases) {
    auto target = Target(c.resolver);
    ASSERT_TRUE(target) << c.resolver;
    EXPECT_EQ(*target, c.target);
    EXPECT_EQ(RawTarget(c.resolver), c.raw);
  }
}

TEST(Target, RefusesWhatIsNotAnAddress) {
  // An address that already has a port is refused as well.
  for (const char* text : {"resolver.example", "10.0.0.256", "", "10.0.0.1:53"}) {
    EXPECT_FALSE(Target(text)) << text;
  }
  EXPECT_EQ(RawTarget("resolver.example"), "resolver.example:53");
}

TEST(Target, FallsBackToLoopback) {
  EXPECT_EQ(PlatformFallbackResolvers(), (std::vector<std::string>{"127.0.0.1:53", "[::1]:53"}));
}

}  // namespace
}  // namespace vantrel::adapter::dns
