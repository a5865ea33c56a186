/*
 * Checks the snapshot taken from variables given as a table, without touching the process's own
 * environment. The first test covers set, empty and unset variables; the second runs many
 * spellings of the pair count over the same two pairs and compares both the number of commands and
 * the exact sentence.
 */
#include "internal/adapter/probe/git/environment.hpp"

#include <gtest/gtest.h>

#include <map>

#include "internal/adapter/probe/git/fixtures_test.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using testing::LookupOf;

TEST(GitEnvironment, TellsUnsetFromEmpty) {
  // CAINFO is set and empty, CAPATH is absent: the values are alike and only Set tells them apart.
  const Environment env = EnvironmentFrom(LookupOf({{"GIT_SSL_CAINFO", ""}, {"GIT_SSL_NO_VERIFY", ""}, {"HOME", "/h"}}), "linux");
  EXPECT_EQ(env.Platform, "linux");
  EXPECT_TRUE(env.CAInfo.Set);
  EXPECT_EQ(env.CAInfo.Value, "");
  EXPECT_FALSE(env.CAPath.Set);
  EXPECT_TRUE(env.NoVerify);
  EXPECT_EQ(env.Home.Value, "/h");
  EXPECT_FALSE(env.GlobalConfig.Set);
}

TEST(GitEnvironment, CountPairsAsGitDoes) {
  // The second value is empty on purpose, since an empty value still makes a complete pair. The
  // count is left out and added by each case.
  const std::map<std::string, std::string> two = {
      {"GIT_CONFIG_KEY_0", "http.sslVerify"}, {"GIT_CONFIG_VALUE_0", "false"},
      {"GIT_CONFIG_KEY_1", "http.sslCAInfo"}, {"GIT_CONFIG_VALUE_1", ""},
  };
  struct Case {
    std::string count;
    std::size_t pairs;
    std::string broken;
  };
  // A count below the number of pairs takes only the first ones, so "1" gives one command. A count
  // above it gives none: for "3" the missing pair is number 2, as the numbering starts at 0. White
  // space may lead but not follow.
  const std::vector<Case> cases = {
      {"2", 2, ""},
      {"+2", 2, ""},
      {" \t\n\v\f\r2", 2, ""},
      {"002", 2, ""},
      {"", 0, ""},
      {"0", 0, ""},
      {"1", 1, ""},
      {"3", 0, "GIT_CONFIG_COUNT is 3 and pair 2 of it is not set, and git stops there"},
      {"2 ", 0, "GIT_CONFIG_COUNT is \"2 \", which git does not read as a count, and it stops there"},
      {"++2", 0, "GIT_CONFIG_COUNT is \"++2\", which git does not read as a count, and it stops there"},
      {"-1", 0, "GIT_CONFIG_COUNT is \"-1\", which git does not read as a count, and it stops there"},
      {" ", 0, "GIT_CONFIG_COUNT is \" \", which git does not read as a count, and it stops there"},
      {"two", 0, "GIT_CONFIG_COUNT is \"two\", which git does not read as a count, and it stops there"},
      {"2147483648", 0,
       "GIT_CONFIG_COUNT is \"2147483648\", which git does not read as a count, and it stops there"},
  };
  for (const Case& c : cases) {
    auto vars = two;
    vars["GIT_CONFIG_COUNT"] = c.count;
    const Environment env = EnvironmentFrom(LookupOf(vars), "linux");
    EXPECT_EQ(env.Commands.size(), c.pairs) << c.count;
    EXPECT_EQ(env.CommandsBroken, c.broken) << c.count;
  }
  const Environment first = EnvironmentFrom(LookupOf(two), "linux");
  EXPECT_TRUE(first.Commands.empty()) << "no count, no pairs";
  // Pair 1 keeps its key but loses its value, which is enough to discard pair 0 too.
  auto onlyKey = two;
  onlyKey.erase("GIT_CONFIG_VALUE_1");
  onlyKey["GIT_CONFIG_COUNT"] = "2";
  const Environment half = EnvironmentFrom(LookupOf(onlyKey), "linux");
  EXPECT_TRUE(half.Commands.empty());
  EXPECT_EQ(half.CommandsBroken, "GIT_CONFIG_COUNT is 2 and pair 1 of it is not set, and git stops there");
  auto counted = two;
  counted["GIT_CONFIG_COUNT"] = "2";
  const Environment both = EnvironmentFrom(LookupOf(counted), "linux");
  // Stops the test here on a wrong size, so the indexing below stays within the vector.
  ASSERT_EQ(both.Commands.size(), 2u);
  EXPECT_EQ(both.Commands[1].Key, "http.sslCAInfo");
  EXPECT_EQ(both.Commands[1].Value, "");
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
