/*
 * Checks the bar by its stored share, its paint events and the colours of its pixels. The first
 * test needs a window really on screen, while the second grabs the widget into an image without
 * showing it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/parts/track.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::Paints;

TEST(Track, ClampsAndRepaintsOnlyOnChange) {
  auto track = std::unique_ptr<Track>(NewTrack());
  EXPECT_EQ(track->Share(), 0.0f);
  EXPECT_EQ(track->minimumSizeHint(), QSize(0, 6));
  track->resize(500, 6);
  track->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(track.get()));
  // Lets the paints caused by showing the window finish, so that they are not counted in the first
  // case.
  QApplication::processEvents();

  Paints paints(track.get());

  struct Case {
    float Set;
    float Stored;
    bool Repaints;
  };
  // The cases share one track, so whether a case repaints depends on the one before: 2.0 clamps to
  // the 1.0 already stored, and NaN becomes the 0 that -0.2 left.
  for (const Case& c : {Case{0.4f, 0.4f, true}, {0.4f, 0.4f, false}, {1.5f, 1.0f, true},
                        {2.0f, 1.0f, false}, {-0.2f, 0.0f, true}, {std::nanf(""), 0.0f, false}}) {
    paints.Count = 0;
    track->SetShare(c.Set);
    QApplication::processEvents();
    EXPECT_EQ(track->Share(), c.Stored) << c.Set;
    EXPECT_EQ(paints.Count > 0, c.Repaints) << c.Set;
  }
}

TEST(Track, FillsTheShareOfItsWidthOverTheWholeGroove) {
  auto track = std::unique_ptr<Track>(NewTrack());
  track->resize(500, 6);
  track->SetShare(0.4f);
  const QImage image = track->grab().toImage();
  // A share of 0.4 fills 200 of the 500 pixels, so x = 100 lies on the bar and x = 300 on the bare
  // groove.
  EXPECT_EQ(look::Hex(image.pixelColor(100, 3)), "#3570d6");
  EXPECT_EQ(look::Hex(image.pixelColor(300, 3)), "#272b32");
  track->SetShare(1);
  EXPECT_EQ(look::Hex(track->grab().toImage().pixelColor(497, 3)), "#3570d6");
}

}  // namespace
}  // namespace vantrel::gui::parts
