/*
 * Fixes the exact output of Quote and FormatG through tables of input and expected text. The
 * quoting cases cover named escapes, unprintable runes of each escape length, and broken UTF-8,
 * where every byte is escaped by itself.
 */
#include "internal/base/quote.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::base {
namespace {

TEST(Quote, AsGoStrconvQuote) {
  // The input is a string_view so that a case can hold a null byte; that one states its length, 8
  // bytes, because a plain literal would end at the null.
  const struct {
    std::string_view in;
    const char* want;
  } cases[] = {
      {"", R"("")"},
      {"plain 'text'", R"("plain 'text'")"},
      {std::string_view("a\0\xff\u00a0é\n", 8), R"("a\x00\xff\u00a0é\n")"},
      {"\a\b\f\r\t\v", R"("\a\b\f\r\t\v")"},
      {"\"\\", R"("\"\\")"},
      {"\x1b[0m\x7f", R"("\x1b[0m\x7f")"},
      {"\u0085", R"("\u0085")"},                // C1 control
      {"\u00ad\u200b\u2028\u3000", R"("\u00ad\u200b\u2028\u3000")"},  // Cf, Zl, Zs
      {"\ue000", R"("\ue000")"},                // private use
      {"\U000E0001", R"("\U000e0001")"},        // format character above the BMP
      {"\U0010FFFF", R"("\U0010ffff")"},        // unassigned
      {"日本 é\u0301 😀 €", "\"日本 é\u0301 😀 €\""},  // printable, marks included
      {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},     // a real U+FFFD is printable
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},    // encoded surrogate
      {"\xc0\xaf", R"("\xc0\xaf")"},            // over-long form
      {"\xe2\x82", R"("\xe2\x82")"},            // cut short
      {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.in), c.want);
}

// Comparing text rather than numbers lets the table tell -0 from 0 and check nan. The cases mark
// where the exponent form starts: 0.0001 stays plain but 0.00001 becomes 1e-05, and 123456.7 stays
// plain but 1e6 becomes 1e+06. The sum 0.1 + 0.2 needs 17 digits to read back the same.
TEST(FormatG, ShortestAsGoPercentG) {
  const struct {
    double v;
    const char* want;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {60, "60"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.001, "0.001"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {2.5e-5, "2.5e-05"},
      {1e-7, "1e-07"},
      {100000, "100000"},
      {123456.7, "123456.7"},
      {1e6, "1e+06"},
      {1234567, "1.234567e+06"},
      {1e21, "1e+21"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatG(c.v), c.want);
}

}  // namespace
}  // namespace vantrel::base
