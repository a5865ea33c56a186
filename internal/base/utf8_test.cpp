#include "internal/base/utf8.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace vantrel::base {
namespace {

TEST(UTF8, DecodeRuneAsGo) {
  const struct {
    std::string_view in;
    char32_t rune;
    std::size_t width;
  } cases[] = {
      {"", kRuneError, 0},
      {"a", 'a', 1},
      {"é!", 0xE9, 2},
      {"€", 0x20AC, 3},
      {"😀", 0x1F600, 4},
      {"\xef\xbf\xbd", kRuneError, 3},
      {"\xc0\x80", kRuneError, 1},
      {"\xe0\x9f\xbf", kRuneError, 1},
      {"\xed\xa0\x80", kRuneError, 1},
      {"\xf4\x90\x80\x80", kRuneError, 1},
      {"\xe2\x82", kRuneError, 1},
      {"\x80", kRuneError, 1},
      {"\xf8\x88\x80\x80\x80", kRuneError, 1},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeRune(c.in);
    EXPECT_EQ(d.rune, c.rune) << c.in;
    EXPECT_EQ(d.width, c.width) << c.in;
  }
  EXPECT_EQ(RuneCount("a\xffé😀"), 4u);
  EXPECT_TRUE(ValidUTF8("aé😀"));
  EXPECT_FALSE(ValidUTF8("a\xed\xa0\x80"));
  std::string out;
  for (char32_t r : {char32_t{'a'}, char32_t{0xE9}, char32_t{0x1F600}, char32_t{0xD800}, char32_t{0x110000}}) {
    AppendRune(out, r);
  }
  EXPECT_EQ(out, "aé😀\uFFFD\uFFFD");
}

TEST(UTF8, Classes) {
  const struct {
    char32_t r;
    bool print, graphic, space;
  } cases[] = {
      {' ', true, true, true},
      {'\t', false, false, true},
      {'a', true, true, false},
      {0x7F, false, false, false},
      {0x85, false, false, true},
      {0xA0, false, true, true},     // no-break space: graphic, not printable
      {0xAD, false, false, false},   // soft hyphen
      {0x301, true, true, false},    // combining mark
      {0x2028, false, false, true},
      {0x3000, false, true, true},
      {0x200B, false, false, false},
      {0xE000, false, false, false},
      {0x1F600, true, true, false},
      {0x110000, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPrint(c.r), c.print) << std::hex << static_cast<unsigned>(c.r);
    EXPECT_EQ(IsGraphic(c.r), c.graphic) << std::hex << static_cast<unsigned>(c.r);
    EXPECT_EQ(IsSpace(c.r), c.space) << std::hex << static_cast<unsigned>(c.r);
  }
  EXPECT_TRUE(IsLetter(0x65E5));
  EXPECT_FALSE(IsLetter('1'));
  EXPECT_TRUE(IsDecimalDigit(0x0663));  // Arabic-Indic three
  EXPECT_FALSE(IsDecimalDigit(0x00B2));  // superscript two is No
  EXPECT_TRUE(IsMark(0x301));
}

TEST(UTF8, SimpleCaseMapping) {
  EXPECT_EQ(ToLower("ÀÉ İ ΣΑΣ \u212A\xffX"), "àé i σασ k\xffx");
  EXPECT_EQ(ToUpper("straße ς ǆ\xff"), "STRAßE Σ Ǆ\xff");
  EXPECT_EQ(AsciiLower("ÀBC-Ü"), "Àbc-Ü");
  EXPECT_EQ(ToLower(char32_t{0x110000}), char32_t{0x110000});
}

TEST(UTF8, EqualFoldIsSimpleCaseFolding) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"WWW.Example.COM", "www.example.com", true},
      {"\u212A.example", "k.example", true},  // Kelvin sign
      {"Σς", "σσ", true},                      // capital and final sigma
      {"ẞ", "ß", true},                        // capital sharp s
      {"straße", "strasse", false},            // no expansion
      {"İ", "i", false},                       // dotted capital I folds only in Turkic
      {"Ǆ", "ǆ", true},
      {"a", "ab", false},
  };
  for (const auto& [a, b, equal] : cases) EXPECT_EQ(EqualFold(a, b), equal) << a << " " << b;
}

TEST(UTF8, ToValidUTF8MakesEachBadRunOneReplacement) {
  EXPECT_EQ(ToValidUTF8("a\xff\xfe" "b\xc3"), "a\ufffdb\ufffd");
  EXPECT_EQ(ToValidUTF8("\ufffd\xffé"), "\ufffd\ufffdé");
  EXPECT_EQ(ToValidUTF8(""), "");
}

TEST(UTF8, TrimSpaceAsGo) {
  EXPECT_EQ(TrimSpace(" \t\u00a0a b\u3000\n"), "a b");
  EXPECT_EQ(TrimSpace("\u0085\u2028 "), "");
  // An invalid byte is not white space.
  EXPECT_EQ(TrimSpace(" \xff "), "\xff");
}

}  // namespace
}  // namespace vantrel::base
