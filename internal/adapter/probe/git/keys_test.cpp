#include "internal/adapter/probe/git/keys.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::git {
namespace {

TEST(GitKeys, CanonicalKeyFollowsGitsRulesForKeysOutsideAFile) {
  const std::vector<std::pair<std::string, Canonical>> cases = {
      {"HTTP.SSLCAInfo", {"http.sslcainfo", ""}},
      {"Http.https://Ex.com/.SslVerify", {"http.https://Ex.com/.sslverify", ""}},
      {"a-1.b-2", {"a-1.b-2", ""}},
      {"", {"", "is empty"}},
      {"sslcainfo", {"", "has no section"}},
      {".sslcainfo", {"", "has no section"}},
      {"http.", {"", "has no variable name"}},
      {"http.1x", {"", "is not a valid key"}},
      {"ht_tp.x", {"", "is not a valid key"}},
      {"http.x_y", {"", "is not a valid key"}},
      {"http.a\nb.x", {"", "is not a valid key"}},
      {"http.a b.x", {"http.a b.x", ""}},
  };
  for (const auto& [key, want] : cases) {
    const Canonical got = CanonicalKey(key);
    EXPECT_EQ(got.key, want.key) << key;
    EXPECT_EQ(got.failure, want.failure) << key;
  }
}

TEST(GitKeys, SplitKey) {
  const Split none = SplitKey("top");
  EXPECT_EQ(none.section, "top");
  EXPECT_FALSE(none.hasSubsection);
  const Split plain = SplitKey("http.sslverify");
  EXPECT_EQ(plain.section, "http");
  EXPECT_EQ(plain.variable, "sslverify");
  EXPECT_FALSE(plain.hasSubsection);
  const Split sub = SplitKey("http.https://a.b/.sslverify");
  EXPECT_EQ(sub.section, "http");
  EXPECT_EQ(sub.subsection, "https://a.b/");
  EXPECT_EQ(sub.variable, "sslverify");
  EXPECT_TRUE(sub.hasSubsection);
}

TEST(GitKeys, Boolean) {
  const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
      {"true", true},   {"YES", true},         {"On", true},          {"false", false},
      {"No", false},    {"off", false},        {"", false},           {"1", true},
      {"0", false},     {"-3", true},          {"+0", false},         {"2147483647", true},
      {"-2147483648", true}, {"2147483648", std::nullopt}, {"maybe", std::nullopt},
      {"1k", std::nullopt}, {"+", std::nullopt}, {" true", std::nullopt},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(Boolean(value), want) << value;
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
