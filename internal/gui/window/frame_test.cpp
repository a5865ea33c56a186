/*
 * Checks PlaceOn on made-up screens, so no real screen or window manager affects the result.
 */
#include "internal/gui/window/frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::gui::window {
namespace {

TEST(PlaceOn, TheFramedWindowFitsTheFreeAreaAndIsCentredInIt) {
  const QSize wanted{1240, 820};
  struct Case {
    std::string screen;
    QRect available;
    QMargins frame;
    QRect client;
    QSize least;
  };
  // For "1280x800 framed" the frame leaves 1278x775, so the height drops from 820 to 775 and the
  // width stays 1240. With its frame that is 1242x800; centring puts the frame at x 19, and the
  // client at 20, 24. Under the panel even the minimum is cut, to 796x546.
  for (const Case& c : std::vector<Case>{
           {"roomy", QRect(0, 0, 1600, 1000), QMargins(1, 24, 1, 1), QRect(180, 101, 1240, 820),
            QSize(1000, 640)},
           {"1280x800 framed", QRect(0, 0, 1280, 800), QMargins(1, 24, 1, 1),
            QRect(20, 24, 1240, 775), QSize(1000, 640)},
           {"1280x800, frame not yet known", QRect(0, 0, 1280, 800), QMargins(),
            QRect(20, 0, 1240, 800), QSize(1000, 640)},
           {"800x600 under a panel", QRect(0, 32, 800, 568), QMargins(2, 20, 2, 2),
            QRect(2, 52, 796, 546), QSize(796, 546)},
           {"second screen", QRect(1920, 0, 1280, 1024), QMargins(), QRect(1940, 102, 1240, 820),
            QSize(1000, 640)},
       }) {
    const Placed placed = PlaceOn(wanted, Frame::kMinimum, c.available, c.frame);
    EXPECT_EQ(placed.Client, c.client) << c.screen;
    EXPECT_EQ(placed.Least, c.least) << c.screen;
    EXPECT_TRUE(c.available.contains(placed.Client.marginsAdded(c.frame))) << c.screen;
  }
}

}  // namespace
}  // namespace vantrel::gui::window
