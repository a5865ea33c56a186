#include "internal/adapter/render/flow.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::render {
namespace {

using Pieces = std::vector<Piece>;
using Texts = std::vector<std::string>;

TEST(Flow, WidthCountsCodePointsAndBrokenBytes) {
  EXPECT_EQ(WidthOf(""), 0);
  EXPECT_EQ(WidthOf("abc"), 3);
  EXPECT_EQ(WidthOf("✘✔"), 2);
  EXPECT_EQ(WidthOf("日本"), 2);             // not display columns
  EXPECT_EQ(WidthOf("e\xcc\x81"), 2);        // a combining mark counts one
  EXPECT_EQ(WidthOf("\xe2\x82" "A"), 3);     // each broken byte counts one
}

TEST(Flow, PadNeverCuts) {
  EXPECT_EQ(Pad("abc", 2), "abc");
  EXPECT_EQ(Pad("abc", 3), "abc");
  EXPECT_EQ(Pad("✘", 3), "✘  ");
  EXPECT_EQ(Pad("", 2), "  ");
}

TEST(Flow, ProseSplitsOnBlanksOnly) {
  EXPECT_EQ(Prose("  two  words "), (Pieces{{"two", 2}, {"words", 2}}));
  EXPECT_EQ(Prose("a b"), (Pieces{{"a", 0}, {"b", 1}}));
  EXPECT_EQ(Prose("tab\there"), (Pieces{{"tab\there", 0}}));
  EXPECT_EQ(Prose(""), Pieces{});
  EXPECT_EQ(Prose("   "), Pieces{});
}

TEST(Flow, ItemsBreakOnlyAfterCommas) {
  EXPECT_EQ(Items({"a", "b", "c"}), (Pieces{{"a,", 0}, {"b,", 1}, {"c", 1}}));
  EXPECT_EQ(Items({"only"}), (Pieces{{"only", 0}}));
  EXPECT_EQ(Items({}), Pieces{});
}

TEST(Flow, LinesFillUpToTheLimit) {
  const Pieces ab{{"aaa", 0}, {"bbb", 1}};
  EXPECT_EQ(Lines(ab, 5, 5), (Texts{"aaa", "bbb"}));
  EXPECT_EQ(Lines(ab, 7, 7), (Texts{"aaa bbb"}));  // exactly as wide as the limit
  EXPECT_EQ(Lines(ab, 6, 7), (Texts{"aaa", "bbb"}));
  EXPECT_EQ(Lines({}, 5, 5), (Texts{""}));
  // The first piece keeps its gap and is never tested; later gaps vanish at a break.
  EXPECT_EQ(Lines({{"x", 3}, {"yy", 2}}, 4, 4), (Texts{"   x", "yy"}));
  // The rest width applies from the second line on.
  EXPECT_EQ(Lines({{"a", 0}, {"b", 1}, {"c", 1}, {"d", 1}}, 3, 5), (Texts{"a b", "c d"}));
}

TEST(Flow, LongWordOverflowsAlone) {
  const std::string word(120, 'w');
  EXPECT_EQ(Lines({{word, 0}, {"next", 1}}, 100, 100), (Texts{word, "next"}));
  EXPECT_EQ(Lines({{"a", 0}, {word, 1}, {"b", 1}}, 100, 100), (Texts{"a", word, "b"}));
}

TEST(Flow, WrapKeepsLinesWithinTheIndent) {
  std::string sentence;
  for (int i = 0; i < 60; ++i) sentence += "word" + std::to_string(i) + " ";
  sentence += std::string(130, 'z') + " tail";
  Texts lines = Wrap(sentence, 2);
  ASSERT_GT(lines.size(), 3u);
  for (const std::string& line : lines) {
    if (line.find(' ') == std::string::npos) continue;  // a single long word
    EXPECT_LE(WidthOf(line), 98) << line;
  }
  EXPECT_EQ(lines[lines.size() - 2], std::string(130, 'z'));
  EXPECT_EQ(lines.back(), "tail");
}

TEST(Flow, Writers) {
  std::string out;
  WriteTrimmed(out, "a b   ");
  WriteTrimmed(out, "   ");
  EXPECT_EQ(out, "a b\n\n");

  out.clear();
  WriteLabelled(out, "note:", {});
  EXPECT_EQ(out, "        note:\n");

  out.clear();
  WriteLabelled(out, "run:", {{std::string(120, 'c'), 0}});
  EXPECT_EQ(out, "        run: " + std::string(120, 'c') + "\n");

  // Continuation lines start under the first word after the label.
  out.clear();
  std::string text;
  for (int i = 0; i < 30; ++i) text += "abcd ";
  WriteLabelled(out, "note:", Prose(text));
  EXPECT_EQ(out,
            "        note: abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd\n"
            "              abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd\n");

  // The lead's width is the caller's count, so colour escapes do not count.
  out.clear();
  WriteFlow(out, "\x1b[31mx\x1b[0m ", 2, 4, {{std::string(97, 'a'), 0}, {"b", 1}});
  EXPECT_EQ(out, "\x1b[31mx\x1b[0m " + std::string(97, 'a') + "\n    b\n");
}

}  // namespace
}  // namespace vantrel::adapter::render
