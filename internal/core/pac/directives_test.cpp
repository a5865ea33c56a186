/*
 * Checks how an answer is split and which of the resulting directives count as usable.
 */
#include "internal/core/pac/directives.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::pac {
namespace {

TEST(ParseDirectives, SplitsAndUpperCases) {
  // Covers doubled spaces, empty pieces and lower case in one answer. The tab in "Weird\tx" does
  // not split it, so the whole piece becomes an unknown keyword.
  const std::vector<Directive> got = ParseDirectives(" proxy  a:3128 ;; ;DIRECT;socks5 b:1080;Weird\tx;HTTPS");
  const std::vector<std::tuple<std::string, std::string, bool>> want{
      {"PROXY", "a:3128", true}, {"DIRECT", "", true},         {"SOCKS5", "b:1080", true},
      {"WEIRD\tX", "", false},   {"HTTPS", "", true},
  };
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].Kind, std::get<0>(want[i])) << i;
    EXPECT_EQ(got[i].Endpoint, std::get<1>(want[i])) << i;
    EXPECT_EQ(got[i].Recognised, std::get<2>(want[i])) << i;
  }
  EXPECT_TRUE(ParseDirectives("").empty());
  EXPECT_TRUE(ParseDirectives(" ; \t;").empty());
}

TEST(ParseDirectives, Usable) {
  // An endpoint with a space or tab inside is refused, as is DIRECT with an endpoint or PROXY
  // without one.
  const struct {
    std::string_view answer;
    bool usable;
  } cases[] = {
      {"DIRECT", true},           {"DIRECT a:1", false},  {"PROXY a:3128", true},  {"PROXY", false},
      {"PROXY a:1 b:2", false},   {"PROXY a:1\tb", false}, {"SOCKS4 a:1", true},   {"FTP a:1", false},
      {"https a:443", true},
  };
  for (const auto& c : cases) {
    const std::vector<Directive> d = ParseDirectives(c.answer);
    // Each answer holds one directive; the check also guards the access to d[0] below.
    ASSERT_EQ(d.size(), 1u) << c.answer;
    EXPECT_EQ(d[0].Usable(), c.usable) << c.answer;
  }
}

}  // namespace
}  // namespace vantrel::core::pac
