/*
 * Checks how IP addresses are read, classified and written, mostly through tables of input and
 * expected result. ParseIP and ParseAddr get the same kinds of text in separate tests, because
 * they differ in whether IPv4-mapped text counts as IPv4. The bytes alone decide IsMapped, while
 * is4 also depends on the parser used, and the expected columns keep the two apart.
 */
#include "internal/base/ip.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

// Every row is parsed and written back, so the input may be in any accepted spelling while the
// expected text is the one canonical form. In the row with a zone on a mapped address, the zone
// keeps it IPv6 even under ParseIP.
TEST(IP, TextInRFC5952Form) {
  const struct {
    std::string_view in;
    const char* want;
    bool is4;
  } cases[] = {
      {"2001:db8:0:0:0:0:2:1", "2001:db8::2:1", false},
      {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1", false},  // one zero group stays
      {"2001:0:0:1:0:0:0:1", "2001:0:0:1::1", false},          // the longest run
      {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1", false},     // the first of equal runs
      {"0:0:1:0:0:0:1:0", "0:0:1::1:0", false},
      {"2001:0DB8:00AB::ABCD", "2001:db8:ab::abcd", false},      // lower case, no leading zeros
      {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", false},
      {"0:0:0:0:0:0:0:0", "::", false},
      {"::1", "::1", false},
      {"1::", "1::", false},
      {"1:0:0:0:0:0:0:0", "1::", false},
      {"::2:3", "::2:3", false},
      {"::1.2.3.4", "::102:304", false},
      {"::ffff:1.2.3.4", "1.2.3.4", true},  // IPv4-mapped reads as IPv4
      {"::FFFF:0102:0304", "1.2.3.4", true},
      {"fe80::1%eth0", "fe80::1%eth0", false},
      {"::ffff:1.2.3.4%eth0", "::ffff:1.2.3.4%eth0", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"0.0.0.0", "0.0.0.0", true},
  };
  for (const auto& c : cases) {
    const std::optional<IP> ip = ParseIP(c.in);
    // Ends the test on a refused text, since the lines below dereference the result.
    ASSERT_TRUE(ip) << c.in;
    EXPECT_EQ(IPText(*ip), c.want) << c.in;
    EXPECT_EQ(ip->is4, c.is4) << c.in;
  }
  // Equality covers bytes, is4 and zone, so this holds only because ParseIP marks the mapped text
  // as IPv4 too.
  EXPECT_EQ(ParseIP("1.2.3.4"), ParseIP("::ffff:1.2.3.4"));
}

TEST(IP, ParseRefusals) {
  // The last two entries give their length explicitly, 10 and 8, so that the view runs past the
  // embedded NUL; built from the literal alone it would end there and hold a valid address.
  for (std::string_view text : {
           std::string_view(""), std::string_view("1.2.3"), std::string_view("1.2.3.4.5"),
           std::string_view("01.2.3.4"), std::string_view("256.1.1.1"), std::string_view("1.2.3.4%eth0"),
           std::string_view("fe80::1%"), std::string_view("::1 "), std::string_view(" ::1"),
           std::string_view("[::1]"), std::string_view("1:2:3:4:5:6:7:8:9"), std::string_view("::g"),
           std::string_view(":::"), std::string_view("12345::"), std::string_view("example.com"),
           std::string_view("1.2.3.4\0.5", 10), std::string_view("::1\0junk", 8),
       }) {
    EXPECT_FALSE(ParseIP(text)) << text;
  }
}

TEST(IP, FromBytesAndClasses) {
  const std::uint8_t v4[] = {10, 0, 0, 1};
  // Sixteen bytes with the mapped prefix print as dotted text, just as the four-byte form does.
  const std::uint8_t mapped[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 0, 2, 1};
  const std::uint8_t three[] = {1, 2, 3};
  EXPECT_EQ(IPText(*IPFromBytes(v4)), "10.0.0.1");
  EXPECT_EQ(IPText(*IPFromBytes(mapped)), "192.0.2.1");
  EXPECT_FALSE(IPFromBytes(three));

  const struct {
    const char* text;
    bool loopback, unspecified;
  } cases[] = {
      {"127.1.2.3", true, false}, {"::1", true, false},     {"::ffff:127.0.0.1", true, false},
      {"::2", false, false},      {"0.0.0.0", false, true}, {"::", false, true},
      {"10.0.0.1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIP(c.text)->IsLoopback(), c.loopback) << c.text;
    EXPECT_EQ(ParseIP(c.text)->IsUnspecified(), c.unspecified) << c.text;
  }
}

// Go's netip keeps "::ffff:1.2.3.4" apart from "1.2.3.4"; Unmap joins them.
TEST(IP, ParseAddrKeepsMappedTextIPv6) {
  const struct {
    std::string_view text;
    bool is4, mapped;
    const char* unmapped;
  } cases[] = {
      {"1.2.3.4", true, true, "1.2.3.4"},
      {"::ffff:1.2.3.4", false, true, "1.2.3.4"},
      {"::FFFF:0102:0304", false, true, "1.2.3.4"},
      {"::ffff:1.2.3.4%eth0", false, true, "1.2.3.4"},
      {"::1.2.3.4", false, false, "::102:304"},
      {"fe80::1%eth0", false, false, "fe80::1%eth0"},
  };
  for (const auto& c : cases) {
    const std::optional<IP> ip = ParseAddr(c.text);
    ASSERT_TRUE(ip) << c.text;
    EXPECT_EQ(ip->is4, c.is4) << c.text;
    EXPECT_EQ(ip->IsMapped(), c.mapped) << c.text;
    // Unmapping loses the zone of a mapped address, while fe80::1 is returned unchanged and keeps
    // its own.
    EXPECT_EQ(IPText(ip->Unmap()), c.unmapped) << c.text;
  }
  EXPECT_EQ(IPText(*ParseAddr("::ffff:1.2.3.4")), "::ffff:1.2.3.4");
  for (std::string_view bad : {"01.2.3.4", "1.2.3", "1.2.3.4%eth0", "", "[::1]"}) {
    EXPECT_FALSE(ParseAddr(bad)) << bad;
  }
}

TEST(IP, JoinHostPort) {
  EXPECT_EQ(JoinHostPort("example.com", "443"), "example.com:443");
  EXPECT_EQ(JoinHostPort("192.0.2.1", "80"), "192.0.2.1:80");
  EXPECT_EQ(JoinHostPort("::1", "80"), "[::1]:80");
  // The zone belongs to the host and stays inside the brackets.
  EXPECT_EQ(JoinHostPort("fe80::1%eth0", "8080"), "[fe80::1%eth0]:8080");
}

}  // namespace
}  // namespace vantrel::base
