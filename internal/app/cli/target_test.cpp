#include "internal/app/cli/target.hpp"

#include <gtest/gtest.h>

#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/front.hpp"

namespace vantrel::app::cli {
namespace {

struct RefusedTarget {
  std::string arg;
  std::string message;
};

TEST(ReadTarget, RefusesWithTheRuleItBreaks) {
  const std::vector<RefusedTarget> cases{
      {"example.com",
       "\"example.com\" has no http:// or https:// scheme. Without one a host name cannot be told "
       "from a port number, so write it out, for example \"https://example.com\""},
      {"example.com:443",
       "\"example.com:443\" has no http:// or https:// scheme. Without one a host name cannot be "
       "told from a port number, so write it out, for example \"https://example.com:443\""},
      {"10.0.0.1:443",
       "\"10.0.0.1:443\" has no http:// or https:// scheme. Without one a host name cannot be "
       "told from a port number, so write it out, for example \"https://10.0.0.1:443\""},
      {"localhost:",
       "\"localhost:\" has no http:// or https:// scheme. Without one a host name cannot be told "
       "from a port number, so write it out, for example \"https://localhost:\""},
      {"ftp://example.com/x",
       "\"ftp://example.com/x\" uses the ftp scheme, and vantrel diagnoses only http:// and "
       "https:// addresses. Give one like https://example.com"},
      {"https://", "\"https://\" names no host. Give one like https://example.com"},
      {"https:///path", "\"https:///path\" names no host. Give one like https://example.com"},
      {"https://:8080",
       "\"https://:8080\" has a port but no host name. Give one like https://example.com:8080"},
      {"http://example.com:0",
       "\"http://example.com:0\" asks for port 0, and a port is a number from 1 to 65535"},
      {"http://example.com:70000",
       "\"http://example.com:70000\" asks for port 70000, and a port is a number from 1 to 65535"},
      {"https://exa%zzmple.com",
       "\"https://exa%zzmple.com\" is not a URL vantrel can read: invalid URL escape \"%zz\". Give "
       "one like https://example.com"},
      {"https://a..b/",
       "\"https://a..b/\" cannot be asked about: \"a..b\" has an empty label, so it is not a name a "
       "resolver would accept"},
  };
  for (const auto& c : cases) {
    auto got = ReadTarget(c.arg);
    ASSERT_FALSE(got.has_value()) << c.arg;
    EXPECT_EQ(got.error().code, core::exitcode::Code::Usage) << c.arg;
    EXPECT_EQ(got.error().message, c.message) << c.arg;
  }
}

// The host must be writable as a DNS name: 63 bytes a label, 255 bytes in
// all once encoded, one final dot allowed.
TEST(ReadTarget, AHostMustFitInADNSQuestion) {
  const std::string l63(63, 'a');
  // Three labels of 63 and one of 61 encode to 255 bytes.
  const std::string n255 = l63 + "." + l63 + "." + l63 + "." + std::string(61, 'c');
  for (const std::string& host : {l63 + ".test", n255, std::string("example.com.")}) {
    auto got = ReadTarget("https://" + host + "/");
    EXPECT_TRUE(got.has_value()) << host << ": " << got.error().message;
  }
  const std::vector<RefusedTarget> cases{
      {"https://" + l63 + "a.test/", "\"https://" + l63 + "a.test/\" cannot be asked about: \"" + l63 +
                                          "a.test\" has a label of 64 bytes and 63 is the most a name may carry"},
      {"https://" + n255 + "c/", "\"https://" + n255 + "c/\" cannot be asked about: \"" + n255 +
                                     "c\" encodes to 256 bytes and 255 is the most a name may carry"},
  };
  for (const auto& c : cases) {
    auto got = ReadTarget(c.arg);
    ASSERT_FALSE(got.has_value()) << c.arg;
    EXPECT_EQ(got.error().code, core::exitcode::Code::Usage);
    EXPECT_EQ(got.error().message, c.message);
  }
}

// A password never shows, however the address is written, and a scheme the
// reader took from user information is never named.
TEST(ReadTarget, APasswordNeverShows) {
  const std::string no_scheme =
      "has no http:// or https:// scheme. Without one a host name cannot be told from a port "
      "number, so write it out, for example";
  const std::vector<RefusedTarget> cases{
      {"user:secret@proxy:3128",
       "vantrel: \"[redacted]@proxy:3128\" " + no_scheme + " \"https://[redacted]@proxy:3128\""},
      {"proxy:3128@x:1", "vantrel: \"[redacted]@x:1\" " + no_scheme + " \"https://[redacted]@x:1\""},
      {"u:secret@a.com", "vantrel: \"[redacted]@a.com\" " + no_scheme + " \"https://[redacted]@a.com\""},
      // The password may hold "/", so everything up to the last "@" goes.
      {"u:secret@a.com/p@th", "vantrel: \"[redacted]@th\" " + no_scheme + " \"https://[redacted]@th\""},
      {"glpat-CANARY:x@gitlab.example",
       "vantrel: \"[redacted]@gitlab.example\" " + no_scheme +
           " \"https://[redacted]@gitlab.example\""},
      {"user:secret@proxy.example/a//b",
       "vantrel: \"[redacted]@proxy.example/a//b\" " + no_scheme +
           " \"https://[redacted]@proxy.example/a//b\""},
      {"http://u:se cret@h.example/",
       "vantrel: \"http://[redacted]@h.example/\" is not a URL vantrel can read: net/url: invalid "
       "userinfo. Give one like https://example.com"},
      {"http://alice:CAN#ARY@proxy:3128",
       "vantrel: \"http://[redacted]@proxy:3128\" is not a URL vantrel can read: invalid port "
       "\"[redacted]\" after host. Give one like https://example.com"},
      {"ftp://user:secret@example.com/",
       "vantrel: \"ftp://[redacted]@example.com/\" uses the ftp scheme, and vantrel diagnoses "
       "only http:// and https:// addresses. Give one like https://example.com"},
  };
  for (const auto& c : cases) {
    auto got = ReadTarget(c.arg);
    ASSERT_FALSE(got.has_value()) << c.arg;
    EXPECT_EQ("vantrel: " + MaskCredentials(got.error().message), c.message) << c.arg;
    EXPECT_EQ(got.error().message.find("secret"), std::string::npos) << c.arg;
    EXPECT_EQ(got.error().message.find("CAN"), std::string::npos) << c.arg;
  }
}

TEST(ReadTarget, LowerCasesSchemeAndHostAndKeepsTheRest) {
  auto got = ReadTarget("HTTPS://User:Pw@EXAMPLE.Com:8443/Path?Q=1");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->typed.String(), "https://User:Pw@example.com:8443/Path?Q=1");
  EXPECT_EQ(got->wire.host, "example.com:8443");
  EXPECT_EQ(PortOf(got->wire), 8443);
}

TEST(ReadTarget, AnEmptyPortIsTheSchemesDefault) {
  auto got = ReadTarget("https://example.com:");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(PortOf(got->wire), 443);
  auto plain = ReadTarget("http://example.com");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(PortOf(plain->wire), 80);
}

TEST(ReadTarget, AnInternationalHostGoesOnTheWireInASCII) {
  auto got = ReadTarget("https://BÜCHER.example:8443/");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->typed.Hostname(), "bücher.example");
  EXPECT_EQ(got->wire.host, "xn--bcher-kva.example:8443");
  EXPECT_EQ(got->wire.Hostname(), "xn--bcher-kva.example");
}

TEST(ReadTarget, AnIPv6HostKeepsItsBrackets) {
  auto got = ReadTarget("https://[::1]:8443/");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->wire.host, "[::1]:8443");
  EXPECT_TRUE(Addressed(got->wire));
  EXPECT_FALSE(Addressed(ReadTarget("https://example.com")->wire));
}

TEST(WithScheme, SuggestsHttpsOrTheExample) {
  EXPECT_EQ(WithScheme("//example.com/x"), "https://example.com/x");
  EXPECT_EQ(WithScheme(""), "https://example.com");
  EXPECT_EQ(WithScheme("a b"), "https://example.com");
}

TEST(ReadAsHostAndPort, NothingOrADigitAfterTheFirstColon) {
  EXPECT_TRUE(ReadAsHostAndPort("host:"));
  EXPECT_TRUE(ReadAsHostAndPort("host:80"));
  EXPECT_FALSE(ReadAsHostAndPort("mailto:x@y"));
  EXPECT_FALSE(ReadAsHostAndPort("ftp://h"));
}

}  // namespace
}  // namespace vantrel::app::cli
