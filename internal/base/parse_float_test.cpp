/*
 * Checks ParseFloat from three sides: finite numbers with their exact values, the words for
 * infinity and nan, and refused texts with the fault each must give. The refusals are split into
 * Syntax and Range, since a well-formed number can still be too large.
 */
#include "internal/base/parse_float.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::base {
namespace {

// Hexadecimal values follow from mantissa times a power of two: 0X1.8P1 is 1.5 * 2 = 3, and
// -0x.8p1 is -0.5 * 2 = -1.
TEST(ParseFloat, ReadsWhatGoReads) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"0", 0},
      {"2.5", 2.5},
      {"-2.5", -2.5},
      {"+.5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-3", 0.001},
      {"1_000.5", 1000.5},
      {"1e1_0", 1e10},
      {"0x1p-2", 0.25},
      {"0X1.8P1", 3},
      {"0x_1p4", 16},
      {"-0x.8p1", -1},
      {"1e-400", 0},
      {"86400", 86400},
      {"0.0005", 0.0005},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const Case& c : cases) {
    auto got = ParseFloat(c.text);
    // ASSERT leaves the test on failure, so an empty result is never dereferenced below.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(ParseFloat, SpecialWordsInAnyCase) {
  for (const char* text : {"inf", "Inf", "+INF", "infinity", "InFiNiTy"}) {
    auto got = ParseFloat(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_TRUE(std::isinf(*got) && *got > 0) << text;
  }
  EXPECT_TRUE(std::isinf(*ParseFloat("-Infinity")) && *ParseFloat("-Infinity") < 0);
  for (const char* text : {"nan", "NaN", "NAN"}) {
    auto got = ParseFloat(text);
    ASSERT_TRUE(got.has_value()) << text;
    // A nan compares unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(*got)) << text;
  }
}

TEST(ParseFloat, RefusesWhatGoRefuses) {
  for (const char* text :
       {"",      " 1",   "1 ",   "2,5",  "abc",   ".",     "+",    "1e",    "1e+",  "0x", "0x1",
        "0x1.8", "0xp1", "1p3",  "+nan", "-nan",  "infin", "infx", "nanx",  "1__0", "_1", "1_",
        "1_.5",  "1._5", "1e_5", "1..2", "1.2.3", "٣",     "1e5x", "0b101", "1d"}) {
    auto got = ParseFloat(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), NumberFault::Syntax) << text;
  }
  // All three are well formed but pass the largest double, which lies just below 2^1024, or about
  // 1.8e308.
  for (const char* text : {"1e400", "-1e309", "0x1p1024"}) {
    auto got = ParseFloat(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), NumberFault::Range) << text;
  }
}

}  // namespace
}  // namespace vantrel::base
