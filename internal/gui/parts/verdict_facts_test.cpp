/*
 * Checks the texts of the four facts: their order, the rounding of the duration, empty fields, and
 * numbers under a locale that writes a decimal comma. The locale test changes state of the whole
 * process, so it puts the locale back and clears the path variable before it checks anything.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal/gui/parts/verdict.hpp"

namespace vantrel::gui::parts {
namespace {

model::Report Ran(std::int64_t ms, std::string privilege, std::string os, std::string arch) {
  model::Report r;
  r.Verdict.ExitCode = 4;
  r.DurationMS = ms;
  r.Privilege = std::move(privilege);
  r.OS = std::move(os);
  r.Arch = std::move(arch);
  return r;
}

TEST(VerdictFacts, ExitDurationPrivilegeAndPlatform) {
  const auto facts = VerdictFacts(Ran(4378, "elevated", "linux", "amd64"));
  EXPECT_EQ(facts[0], "exit code 4");
  EXPECT_EQ(facts[1], "took 4.4 s");
  EXPECT_EQ(facts[2], "ran elevated");
  EXPECT_EQ(facts[3], "on linux/amd64");
}

// 50 ms looks like a tie, but the double nearest to 0.05 lies slightly above it, so it rounds up
// to 0.1. A negative duration passes through with its sign.
TEST(VerdictFacts, DurationHasOneDecimalRoundedToNearest) {
  const struct {
    std::int64_t ms;
    const char* want;
  } cases[] = {{0, "took 0.0 s"},     {49, "took 0.0 s"},      {50, "took 0.1 s"},
               {949, "took 0.9 s"},   {951, "took 1.0 s"},     {61234, "took 61.2 s"},
               {-1500, "took -1.5 s"}};
  for (const auto& c : cases) EXPECT_EQ(VerdictFacts(Ran(c.ms, "", "", ""))[1], c.want) << c.ms;
}

TEST(VerdictFacts, EmptyFieldsLeaveTheWordsAndTheSlash) {
  const auto facts = VerdictFacts(Ran(0, "", "", ""));
  EXPECT_EQ(facts[2], "ran ");
  EXPECT_EQ(facts[3], "on /");
}

// Qt sets the process locale from the desktop; a German one must not turn
// 4.4 into 4,4. The locale is built into the build folder where it can be.
TEST(VerdictFacts, NumbersIgnoreADecimalCommaLocale) {
  // Must be set before setlocale, which looks here for the locale's files.
  setenv("LOCPATH", VANTREL_BINARY_DIR "/locale", 1);
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no German locale could be built here";
  }
  char comma[16];
  // snprintf does follow the locale, so its "4,4" proves that the comma was in force when the
  // facts were written.
  std::snprintf(comma, sizeof comma, "%.1f", 4.4);
  const auto facts = VerdictFacts(Ran(4378, "user", "linux", "amd64"));
  // Restored ahead of the checks: a failing ASSERT returns at once and would leave the German
  // locale to later tests.
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
  ASSERT_STREQ(comma, "4,4");
  EXPECT_EQ(facts[1], "took 4.4 s");
  EXPECT_EQ(facts[0], "exit code 4");
}

}  // namespace
}  // namespace vantrel::gui::parts
