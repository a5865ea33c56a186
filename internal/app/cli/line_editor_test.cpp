#include "internal/app/cli/line_editor.hpp"

#include <gtest/gtest.h>

#include "internal/app/cli/tool_fake_for_test.hpp"

namespace vantrel::app::cli {
namespace {

struct Edited {
  TypedLine line;
  std::string shown;
};

Edited edit(const std::string& keys, std::int64_t max = 64, bool visible = true) {
  Edited e;
  TextStream stream(keys, 2);
  ByteBuffer buffer;
  Echo echo(
      [&e](std::string_view text) {
        e.shown += text;
        return base::Error{};
      },
      visible);
  e.line = EditLine(buffer, SourceOf(stream), echo, max);
  echo.End();
  return e;
}

TEST(LineEditor, KeysAndTheirEcho) {
  const struct {
    std::string keys;
    std::string text;
    std::string shown;
  } cases[] = {
      {"abc\r", "abc", "abc\n"},
      {"abc\n", "abc", "abc\n"},
      {"ab\x04zz", "ab", "ab\n"},
      {"ab", "ab", "ab\n"},  // the end of input ends the line
      // Arrow keys and other sequences add nothing.
      {"a\x1b[Db\x1b[1;5Cc\x1bOAd\x1bxe\r", "abcde", "abcde\n"},
      // A control byte inside a sequence ends it and is taken as a key.
      {"ab\x1b[\x15z\r", "z", "ab\b \b\b \bz\n"},
      // Backspace takes a whole three-byte character and its one column.
      {"a\xe2\x82\xac\x7f\r", "a", "a\xe2\x82\xac\b \b\n"},
      {"a\xe2\x82\xac\x08\x08\r", "", "a\xe2\x82\xac\b \b\b \b\n"},
      // A stray byte shows as its escape and goes as one byte.
      {"a\xff\x7f\r", "a", "a\\xff\b \b\b \b\b \b\b \b\n"},
      // A tab is kept and shown escaped, so it is erased column by column.
      {"\t\r", "\t", "\\u0009\n"},
      {"\tx\x7f\x7f\r", "", "\\u0009x\b \b" + std::string("\b \b\b \b\b \b\b \b\b \b\b \b") + "\n"},
      // Other control bytes are ignored.
      {"a\x01\x02\x1f"
       "b\r",
       "ab", "ab\n"},
  };
  for (const auto& c : cases) {
    Edited e = edit(c.keys);
    EXPECT_EQ(e.line.text, c.text) << c.keys;
    EXPECT_EQ(e.shown, c.shown) << c.keys;
    EXPECT_FALSE(e.line.over || e.line.interrupted || e.line.err);
  }
}

TEST(LineEditor, OverTheLimitDropsTheLineUntilCtrlU) {
  Edited over = edit("abcd\x7f\r", 3);
  EXPECT_TRUE(over.line.over);
  EXPECT_EQ(over.line.text, "");
  EXPECT_EQ(over.shown, "abc\n");  // the echo stops, erasing does nothing

  Edited again = edit("abcdef\x15xy\r", 3);
  EXPECT_FALSE(again.line.over);
  EXPECT_EQ(again.line.text, "xy");
  EXPECT_EQ(again.shown, "abc\b \b\b \b\b \bxy\n");

  EXPECT_FALSE(edit("abc\r", 3).line.over);
}

TEST(LineEditor, CtrlCInterruptsAndHiddenInputShowsNothing) {
  Edited stopped = edit("secret\x03more\r");
  EXPECT_TRUE(stopped.line.interrupted);
  EXPECT_EQ(stopped.line.text, "");

  Edited hidden = edit(
      "se\xe2\x82\xac"
      "ret\x7f\r",
      64, false);
  EXPECT_EQ(hidden.line.text,
            "se\xe2\x82\xac"
            "re");
  EXPECT_EQ(hidden.shown, "");
}

TEST(LineEditor, AReadErrorIsReturned) {
  TextStream stream("ab", 1, base::Error::New("input/output error"));
  ByteBuffer buffer;
  Echo echo([](std::string_view) { return base::Error{}; }, true);
  TypedLine line = EditLine(buffer, SourceOf(stream), echo, 64);
  EXPECT_EQ(line.err.Message(), "input/output error");
}

TEST(LineEditor, APasteIsEchoedInOneWrite) {
  std::vector<std::string> writes;
  TextStream stream("abcdef\r", 4096);
  ByteBuffer buffer;
  Echo echo(
      [&writes](std::string_view text) {
        writes.emplace_back(text);
        return base::Error{};
      },
      true);
  EditLine(buffer, SourceOf(stream), echo, 64);
  echo.End();
  EXPECT_EQ(writes, (std::vector<std::string>{"abcdef\n"}));
}

}  // namespace
}  // namespace vantrel::app::cli
