#include "internal/base/visible.hpp"

#include <gtest/gtest.h>

#include "internal/base/utf8.hpp"

namespace vantrel::base {
namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(Visible, EscapesBrokenBytesAndFlaggedRunes) {
  const Case cases[] = {
      {"plain text, ünïcode ✔", "plain text, ünïcode ✔"},
      {"f\xff" "o", "f\\xffo"},
      {"\xe2\x82" "A", "\\xe2\\x82A"},  // a cut three-byte sequence
      {"\xc0\x80", "\\xc0\\x80"},       // over-long NUL
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"a\nb", "a\\u000ab"},
      {"\t", "\\u0009"},
      {"\r", "\\u000d"},
      {"\x1b[31mred", "\\u001b[31mred"},
      {"\x7f", "\\u007f"},
      {"\xc2\x85", "\\u0085"},            // NEL, a C1 control
      {"\xc2\x9f", "\\u009f"},
      {"\xe2\x80\xae" "abc", "\\u202eabc"},  // RLO
      {"\xe2\x80\xaa", "\\u202a"},
      {"\xe2\x81\xa6\xe2\x81\xa9", "\\u2066\\u2069"},
      // Passed as they are: LRM/RLM, line separator, BOM, a real U+FFFD, NBSP.
      {"\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xa8\xef\xbb\xbf\xef\xbf\xbd\xc2\xa0",
       "\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xa8\xef\xbb\xbf\xef\xbf\xbd\xc2\xa0"},
      {"", ""},
      {std::string("a\0b", 3), "a\\u0000b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Visible(c.in), c.want);
    EXPECT_EQ(HasUnsafe(c.in), c.in != c.want);
    // The result is safe: valid, without controls, and a fixed point.
    EXPECT_TRUE(base::ValidUTF8(c.want));
    EXPECT_FALSE(HasUnsafe(c.want));
    EXPECT_EQ(Visible(c.want), c.want);
  }
}

TEST(Visible, DecodableRepairsOnlyBrokenBytes) {
  EXPECT_EQ(Decodable("a\tb\nc"), "a\tb\nc");
  EXPECT_EQ(Decodable("\xff\x1b"), "\\xff\x1b");
  EXPECT_EQ(Decodable("\xe2\x82\n"), "\\xe2\\x82\n");
}

TEST(Visible, LinesKeepTheirLineFeeds) {
  EXPECT_EQ(VisibleLines("one\ttab\nline two\n"), "one\\u0009tab\nline two\n");
  EXPECT_EQ(VisibleLines("a\r\nb"), "a\\u000d\nb");
  EXPECT_EQ(VisibleLines(""), "");
  EXPECT_EQ(VisibleAll({"a\n", "b"}), (std::vector<std::string>{"a\\u000a", "b"}));
}

}  // namespace
}  // namespace vantrel::base
