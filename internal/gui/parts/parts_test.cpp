/*
 * Draws rectangles, pictures and tick boxes into images and checks single pixels against the
 * theme's colours. The hex values are those of the theme in use, with #16181c as the page behind a
 * widget, so a changed theme colour has to be changed here as well. Sampling at the first and last
 * pixel of a shape and just inside it shows where an edge begins and ends. The picture checks also
 * cover the pixel ratio and the reuse of drawn pixmaps.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QCheckBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <set>
#include <string>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::At;
using testing::Shot;

// The stroke lies inside the widget's bounds: in a 20 by 10 box it covers columns 0 and 19 and
// rows 0 and 9, and the fill starts at 1,1.
TEST(Rectangle, StrokeIsTheOuterPixelRow) {
  Rectangle r;
  r.resize(20, 10);
  r.SetFill(look::Colour("surface"));
  r.SetStroke(look::Colour("edge.card"), 1);
  const QImage image = Shot(r);
  for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 9}, {19, 9}, {10, 0}, {0, 5}, {19, 5}, {10, 9}}) {
    EXPECT_EQ(At(image, x, y), "#2c3138") << x << "," << y;
  }
  for (auto [x, y] : {std::pair{1, 1}, {18, 8}, {10, 5}}) {
    EXPECT_EQ(At(image, x, y), "#1e2126") << x << "," << y;
  }
}

// With a stroke of 2, column 1 is still stroke and column 2 is the first inside it. The fill has
// alpha 0, so the page must show there; a stroke painted beneath the fill would shine through.
TEST(Rectangle, TranslucentFillDoesNotShowTheStroke) {
  Rectangle r;
  r.resize(10, 10);
  r.SetFill(QColor(255, 255, 255, 0));
  r.SetStroke(look::Colour("ink"), 2);
  const QImage image = Shot(r);
  EXPECT_EQ(At(image, 1, 5), "#e6e8ea");
  EXPECT_EQ(At(image, 2, 5), "#16181c");
}

TEST(Rectangle, FourRadii) {
  Rectangle band;
  band.resize(120, 40);
  band.SetFill(look::Colour("hovered"));
  // The first two radii are the top corners, so the bottom ones stay square and filled to the last
  // pixel. At x = 9 the top curve has ended and the row is filled.
  band.SetCorners({9, 9, 0, 0});
  const QImage image = Shot(band);
  EXPECT_EQ(At(image, 0, 0), "#16181c");
  EXPECT_EQ(At(image, 119, 0), "#16181c");
  EXPECT_EQ(At(image, 0, 39), "#2e333b");
  EXPECT_EQ(At(image, 119, 39), "#2e333b");
  EXPECT_EQ(At(image, 9, 0), "#2e333b");
}

TEST(Rectangle, RadiusIsCappedAtHalfTheShorterSide) {
  Rectangle pill;
  pill.resize(60, 22);
  pill.SetFill(look::Colour("ink"));
  // Half of the shorter side, 22 / 2 = 11, takes the place of 500, which gives round ends: filled
  // at mid-height near the left edge, empty in the corner.
  pill.SetRadius(500);
  const QImage image = Shot(pill);
  EXPECT_EQ(At(image, 30, 0), "#e6e8ea");
  EXPECT_EQ(At(image, 2, 11), "#e6e8ea");
  EXPECT_EQ(At(image, 0, 0), "#16181c");
}

TEST(Picture, RecolouredIconHoldsOnlyItsColourAndThePage) {
  Picture icon(look::Theme().Icon("error"));
  icon.resize(16, 16);
  icon.SetColour(look::Role("status.fail"));
  const QImage image = Shot(icon);
  std::set<std::string> opaque;
  int inked = 0;
  const QColor page = look::Colour("page");
  const QColor ink = look::Colour("status.fail");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == ink) ++inked;
      // Every pixel lies on the line from page to the ink, within rounding.
      const double t = (c.redF() - page.redF()) / (ink.redF() - page.redF());
      // t comes from the red channel, 0 on the page and 1 on the full ink, so the two colours must
      // differ in red. Green and blue then have to follow the same mix; 0.01 allows about 2.5
      // steps of 255.
      EXPECT_NEAR(c.greenF(), page.greenF() + t * (ink.greenF() - page.greenF()), 0.01);
      EXPECT_NEAR(c.blueF(), page.blueF() + t * (ink.blueF() - page.blueF()), 0.01);
    }
  }
  // A blank picture would pass the mixing check with t = 0 throughout, so some pixels must reach
  // the full ink.
  EXPECT_GT(inked, 10);
}

TEST(Picture, DrawnAtTheScreensPixelRatio) {
  const QPixmap sharp = Render(look::Theme().Icon("error"), {16, 16}, look::Colour("ink"), 2);
  EXPECT_EQ(sharp.size(), QSize(32, 32)) << "device pixels, not 16 scaled up";
  EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(16, 16));
}

// The colour farthest from `ground` inside `area`: a stem of a letter, an edge.
QColor Farthest(const QImage& image, QRect area, const QColor& ground) {
  QColor far = ground;
  // Starting below zero lets even a pixel equal to the ground count, and ties keep the first one
  // met. The distance adds up the three channels: from #16181c to #e6e8ea it is 208 + 208 + 206 =
  // 622.
  int most = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue());
      if (d > most) {
        most = d;
        far = c;
      }
    }
  }
  return far;
}

TEST(TickBox, ControlEdgeAndDimmedLabelWhenDisabled) {
  struct Case {
    bool enabled;
    look::Role edge, words;
  };
  for (const Case& c : {Case{true, "edge.control", "ink"}, Case{false, "edge.card", "ink.disabled"}}) {
    QCheckBox box("MW");
    box.setEnabled(c.enabled);
    box.resize(box.sizeHint());
    QStyleOptionButton option;
    // Copies the box's state and rectangle into the option, so the style reports the parts where
    // the box really draws them.
    option.initFrom(&box);
    const QRect tick = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    const QRect words = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    const QImage image = box.grab().toImage();
    const QColor page = look::Colour("page");
    // The leftmost column at mid-height is the edge itself, clear of the corners.
    EXPECT_EQ(look::Hex(image.pixelColor(tick.left(), tick.center().y())), look::Hex(look::Colour(c.edge)))
        << "enabled " << c.enabled;
    // The contrast of at least 3 is asked of the enabled edge only; a disabled box may be fainter.
    if (c.enabled) {
      EXPECT_GE(look::Contrast(look::Colour(c.edge), look::Colour("surface")), 3);
    }
    EXPECT_EQ(look::Hex(Farthest(image, words, page)), look::Hex(look::Colour(c.words))) << "enabled " << c.enabled;
  }
}

TEST(Picture, KeepsProportionsAndCachesByColour) {
  const look::Resource icon = look::Theme().Icon("search");
  const QPixmap wide = Render(icon, QSize(32, 16), std::nullopt);
  const QImage image = wide.toImage();
  // A square drawing in a wide box leaves the sides empty.
  EXPECT_EQ(image.pixelColor(0, 8).alpha(), 0);
  // The drawing fits into the middle 16 of the 32 columns, 8 to 23, so the first and last stay
  // clear.
  EXPECT_EQ(image.pixelColor(31, 8).alpha(), 0);
  // Copies of one pixmap share a cache key while separately drawn ones do not, so equal keys show
  // that the second call drew nothing.
  EXPECT_EQ(Render(icon, QSize(16, 16), QColor(Qt::red)).cacheKey(),
            Render(icon, QSize(16, 16), QColor(Qt::red)).cacheKey());
  EXPECT_NE(Render(icon, QSize(16, 16), QColor(Qt::red)).cacheKey(),
            Render(icon, QSize(16, 16), QColor(Qt::blue)).cacheKey());
}

}  // namespace
}  // namespace vantrel::gui::parts
