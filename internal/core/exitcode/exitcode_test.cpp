/*
 * Checks the order and texts of the registry through All, and how numbers inside and outside it
 * are looked up.
 */
#include "internal/core/exitcode/exitcode.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::exitcode {
namespace {

TEST(ExitCode, AllIsRegistryOrder) {
  std::vector<int> codes;
  std::vector<std::string> names;
  for (Code c : All()) {
    codes.push_back(c.Int());
    names.push_back(c.Name());
    EXPECT_TRUE(c.Valid());
    EXPECT_FALSE(c.Meaning().empty());
  }
  // A new code has to be added here at its place in the table, since both lists compare order as
  // well as content.
  EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 130, 143}));
  EXPECT_EQ(names, (std::vector<std::string>{"OK", "RUNTIME", "USAGE", "CONFIG", "DIAGNOSIS",
                                             "INCONCLUSIVE", "IO", "INTERRUPTED", "TERMINATED"}));
}

TEST(ExitCode, Lookups) {
  EXPECT_EQ(Code(143), Code::Terminated);
  EXPECT_EQ(Code::Terminated.Name(), "TERMINATED");
  EXPECT_EQ(Code::Inconclusive.Meaning(),
            "no failure, but at least one thing could not be assessed");
  // 7 follows the low block, and 129 and 131 sit on either side of 130; each keeps its number
  // although it has no entry.
  for (int n : {7, -1, 129, 131, 256}) {
    Code c(n);
    EXPECT_FALSE(c.Valid()) << n;
    EXPECT_EQ(c.Name(), "") << n;
    EXPECT_EQ(c.Meaning(), "") << n;
    EXPECT_EQ(c.Int(), n);
  }
}

}  // namespace
}  // namespace vantrel::core::exitcode
