#include "internal/core/idna/idna.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::idna {
namespace {

std::string Repeat(std::string_view unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(ToASCII, Converts) {
  struct Case {
    std::string host;
    std::string want;
  } cases[] = {
      // All ASCII is handed back untouched, even what DNS would not take.
      {"ExAmple.COM", "ExAmple.COM"},
      {"under_score!.Example", "under_score!.Example"},
      {"", ""},
      // Only the non-ASCII label is encoded; the others are lower-cased.
      {"Bücher.Example.COM", "xn--bcher-kva.example.com"},
      {"BÜCHER.de", "xn--bcher-kva.de"},
      {"bücher.de", "xn--bcher-kva.de"},
      // Only non-ASCII letters: no "-" before the digits.
      {"пример.испытание", "xn--e1afmkfd.xn--80akhbyknj4f"},
      // Empty labels and a trailing dot survive the split.
      {"bücher..de.", "xn--bcher-kva..de."},
      // The longest label a DNS name carries: 63 octets.
      {Repeat("a", 55) + "ü.de", "xn--" + Repeat("a", 55) + "-8yf.de"},
  };
  for (const Case& c : cases) {
    base::Result<std::string> got = ToASCII(c.host);
    ASSERT_TRUE(got.has_value()) << c.host << ": " << got.error().Message();
    EXPECT_EQ(*got, c.want) << c.host;
  }
}

TEST(ToASCII, Refuses) {
  const std::string too_long = Repeat("a", 56) + "ü";
  struct Case {
    std::string host;
    std::string want;
  } cases[] = {
      {"a\xff"
       "b.com",
       R"(the label "a\xffb" is not valid UTF-8, so there is no name in it to convert)"},
      // Invalid UTF-8 is found before the length.
      {Repeat("ü", 600) + "\xff",
       "the label \"" + Repeat("ü", 600) +
           "\\xff\" is not valid UTF-8, so there is no name in it to convert"},
      {"x." + Repeat("ü", 513),
       "the label \"" + Repeat("ü", 513) +
           "\" holds 513 characters, which is past anything a DNS label can carry"},
      // A combining acute accent is refused although a precomposed é exists.
      {"cafe\u0301.example",
       "the name carries a combining mark in \"cafe\u0301\", and vantrel converts international "
       "names without "
       "composing them first - give the name in its xn-- form, which is what your browser sends"},
      {too_long + ".de", "the label \"" + too_long + "\" becomes xn--" + Repeat("a", 56) +
                             "-t2f, which is 64 octets and 63 is the most a DNS label may carry"},
  };
  for (const Case& c : cases) {
    base::Result<std::string> got = ToASCII(c.host);
    ASSERT_FALSE(got.has_value()) << c.host << " gave " << *got;
    EXPECT_EQ(got.error().Message(), c.want);
  }
}

TEST(ToASCII, FirstFailingLabelEndsTheConversion) {
  base::Result<std::string> got = ToASCII("e\u0301.\xff.de");
  ASSERT_FALSE(got.has_value());
  EXPECT_NE(got.error().Message().find("combining mark"), std::string::npos)
      << got.error().Message();
}

TEST(Convert, GivesTheXnForm) {
  base::Result<std::string> got = Convert("münchen");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, "xn--mnchen-3ya");
}

}  // namespace
}  // namespace vantrel::core::idna
