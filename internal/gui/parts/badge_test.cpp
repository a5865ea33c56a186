/*
 * Draws badges and chips at their minimum size and reads single pixels of the image, so colours,
 * height and the places of mark, icon and word are checked as they appear. The expected colours
 * are written out as hex text, which ties the tests to the theme's present values. Where a word or
 * icon is drawn, pixels of its ink are counted instead of comparing glyphs.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::At;
using testing::ShotAtMinimum;

// Matches exact colours only, so the blended pixels at the edges of glyphs do not count; callers
// therefore ask for a few hits, not a number.
int Count(const QImage& image, const char* colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += At(image, x, y) == colour;
  }
  return n;
}

// The status is matched by case: "pass" gets the same neutral colours as a word that is no status
// at all.
TEST(Badge, TintedByTheStatusWord) {
  struct Case {
    const char* Word;
    const char* Face;
    const char* Edge;
    const char* Ink;
  } const cases[] = {
      {"PASS", "#263a2f", "#366c40", "#56d364"},
      {"FAIL", "#3e3034", "#7d4e51", "#ff8d8d"},
      {"pass", "#272b32", "#2c3138", "#a0a6ad"},
      {"NOT A STATUS", "#272b32", "#2c3138", "#a0a6ad"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Box> badge(Badge(c.Word, "surface"));
    const QImage image = ShotAtMinimum(*badge);
    EXPECT_EQ(image.height(), 22) << c.Word;
    // Four pixels from the right end at mid height lies in the side inset of 8, past the word, so
    // the bare face shows.
    EXPECT_EQ(At(image, image.width() - 4, 11), c.Face) << c.Word;
    // The edge is read at the middle of the top row, as the rounded ends leave the corners
    // uncovered.
    EXPECT_EQ(At(image, image.width() / 2, 0), c.Edge) << c.Word;
    // The word is drawn in the tone's ink, right of the mark.
    EXPECT_GT(Count(image.copy(24, 0, image.width() - 24, 22), c.Ink), 3) << c.Word;
  }
}

TEST(Badge, NeutralShowsTheSmallDotAndAnEmptyWordStillStands) {
  std::unique_ptr<Box> badge(Badge("", "surface"));
  const QImage image = ShotAtMinimum(*badge);
  EXPECT_EQ(image.height(), 22);
  // Inset 8, mark 14, gap 6, a word of no width, inset 8: 36 in all.
  EXPECT_EQ(image.width(), 8 + 14 + 6 + 8);
  // The mark spans columns 8 to 21, so its centre is near 15. Four pixels higher the face already
  // shows, which proves the dot small.
  EXPECT_EQ(At(image, 15, 11), "#a0a6ad");
  EXPECT_EQ(At(image, 15, 7), "#272b32");
}

TEST(Badge, ALongerWordWidensOnlyTheWidth) {
  std::unique_ptr<Box> short_(Pill(look::ToneWarn, "WARN", "page"));
  std::unique_ptr<Box> long_(Pill(look::ToneWarn, "WARN WARN WARN", "page"));
  EXPECT_GT(long_->minimumSizeHint().width(), short_->minimumSizeHint().width());
  EXPECT_EQ(long_->minimumSizeHint().height(), 22);
  const QImage image = ShotAtMinimum(*long_);
  EXPECT_EQ(At(image, image.width() - 4, 11), "#332e21");
}

TEST(Chip, IconComesFirstAndAddsTwenty) {
  std::unique_ptr<Box> plain(Chip(std::nullopt, "Needs administrator rights", "surface"));
  std::unique_ptr<Box> icon(
      Chip(look::Installed().Icon("error"), "Needs administrator rights", "surface"));
  // The icon's 14 and the gap of 6 make the 20.
  EXPECT_EQ(icon->minimumSizeHint().width(), plain->minimumSizeHint().width() + 20);
  EXPECT_EQ(icon->minimumSizeHint().height(), 22);
  const QImage without = ShotAtMinimum(*plain);
  const QImage with = ShotAtMinimum(*icon);
  for (const QImage* image : {&without, &with}) {
    EXPECT_EQ(At(*image, image->width() - 4, 11), "#1e2126");
    EXPECT_EQ(At(*image, image->width() / 2, 0), "#6b7280");
  }
  // The icon sits in the first 14 after the inset, where the plain chip has its word.
  EXPECT_GT(Count(with.copy(8, 4, 14, 14), "#e6e8ea"), 5);
  // Columns 22 to 27 are the gap between icon and word, where no ink may fall.
  EXPECT_EQ(Count(with.copy(22, 4, 6, 14), "#e6e8ea"), 0);
}

}  // namespace
}  // namespace vantrel::gui::parts
