/*
 * Checks the status marks from the status word to the tone, through the exact SVG text, to the
 * pixels of the painted widget. The text tests pass their own colours, while the resource and
 * pixel tests expect those of the palette in use, so a palette change must be carried over here.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/mark.hpp"

namespace vantrel::gui::parts {
namespace {

TEST(Mark, ToneOfComparesExactly) {
  // Case, a trailing space and other words such as "OK" all matter: nothing is trimmed or folded
  // before the comparison.
  const std::pair<const char*, look::Tone> cases[] = {
      {"FAIL", look::ToneFail},       {"PASS", look::TonePass},   {"WARN", look::ToneWarn},
      {"UNKNOWN", look::ToneUnknown}, {"pass", look::ToneNeutral}, {"", look::ToneNeutral},
      {"PASS ", look::ToneNeutral},   {"OK", look::ToneNeutral},
  };
  for (auto [word, tone] : cases) EXPECT_EQ(ToneOf(word), tone) << '"' << word << '"';
}

TEST(Mark, OctagonRoundsToTwoDecimals) {
  // By symmetry only four numbers occur: 10 ± 8.68 and 10 ± 3.60, from 9.4 times the cosine and
  // sine of 22.5 degrees.
  EXPECT_EQ(octagon(10, 10, 9.4),
            "M18.68 13.60 L13.60 18.68 L6.40 18.68 L1.32 13.60 L1.32 6.40 L6.40 1.32 L13.60 1.32 "
            "L18.68 6.40 Z");
}

TEST(Mark, FailIsAnOctagonFilledAndStrokedInTheFill) {
  const std::string svg = markSVG(look::ToneFail, "#ff8d8d", "#16181c");
  EXPECT_TRUE(svg.starts_with(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><path d="M18.68 13.60 )"));
  EXPECT_NE(svg.find(R"( Z" fill="#ff8d8d" stroke="#ff8d8d" stroke-width="1.2")"), std::string::npos);
  EXPECT_NE(svg.find(R"(<path d="M7 7 L13 13 M13 7 L7 13" fill="none" stroke="#16181c")"),
            std::string::npos);
  EXPECT_TRUE(svg.ends_with("/></svg>"));
}

TEST(Mark, AnyOtherToneIsTheSmallDot) {
  const std::string dot =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><circle cx="10" cy="10" r="4" fill="#a0a6ad"/></svg>)";
  EXPECT_EQ(markSVG(look::ToneNeutral, "#a0a6ad", "#16181c"), dot);
  // Numbers outside the named tones, above or below, fall to the default branch.
  EXPECT_EQ(markSVG(7, "#a0a6ad", "#16181c"), dot);
  EXPECT_EQ(markSVG(-1, "#a0a6ad", "#16181c"), dot);
}

TEST(Mark, ResourcesAreSharedByTone) {
  const look::Resource pass = markResource(look::TonePass);
  EXPECT_EQ(pass.Name, "mark-1-#56d364-#16181c.svg");
  EXPECT_EQ(pass.Bytes, markSVG(look::TonePass, "#56d364", "#16181c"));
  const look::Resource again = markResource(look::TonePass);
  // Equal addresses, not just equal text, show that the second call returned the kept entry.
  EXPECT_EQ(again.Name.data(), pass.Name.data());
  EXPECT_EQ(again.Bytes.data(), pass.Bytes.data());
  const look::Resource fail = markResource(look::ToneFail);
  EXPECT_EQ(fail.Name, "mark-3-#ff8d8d-#16181c.svg");
  // `pass` is read again after another entry was added, so it must still be valid here.
  EXPECT_NE(fail.Bytes.data(), pass.Bytes.data());
  // Any tone outside the four is neutral in colour but keeps its number.
  EXPECT_EQ(markResource(9).Name, "mark-9-#a0a6ad-#16181c.svg");
}

TEST(Mark, TwoMarksOfOneToneDrawTheSameResource) {
  std::unique_ptr<QWidget> a(Mark(look::ToneWarn, 16));
  std::unique_ptr<QWidget> b(Mark(look::ToneWarn, 16));
  EXPECT_EQ(a->minimumSizeHint(), QSize(16, 16));
  a->resize(16, 16);
  b->resize(16, 16);
  QImage one(16, 16, QImage::Format_ARGB32), two(16, 16, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; without the fill, areas the mark leaves unpainted could
  // differ.
  one.fill(Qt::transparent);
  two.fill(Qt::transparent);
  a->render(&one);
  b->render(&two);
  EXPECT_EQ(one, two);
}

TEST(Mark, DrawnAtTwentyEight) {
  struct Case {
    look::Tone Tone;
    int X, Y;
    // At 28 pixels one drawing unit is 1.4 pixels, so pixel 14 lies near the centre and pixel 4 at
    // about 3.2 units. There the pass circle and the octagon show their fill, clear of the glyph,
    // while the neutral dot, which starts at 6, leaves the page visible.
    const char* Colour;
  } const cases[] = {
      {look::TonePass, 4, 14, "#56d364"},
      {look::ToneFail, 14, 4, "#ff8d8d"},
      {look::ToneFail, 14, 14, "#16181c"},
      {look::ToneNeutral, 14, 14, "#a0a6ad"},
      {look::ToneNeutral, 4, 14, "#16181c"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> mark(Mark(c.Tone, look::MarkLarge));
    mark->resize(mark->minimumSizeHint());
    QImage image(mark->size(), QImage::Format_ARGB32);
    image.fill(look::Colour("page"));
    mark->render(&image);
    EXPECT_EQ(look::Hex(image.pixelColor(c.X, c.Y)), c.Colour) << c.Tone << " " << c.X << "," << c.Y;
  }
}

}  // namespace
}  // namespace vantrel::gui::parts
