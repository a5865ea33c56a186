/*
 * Drives Scroll through real Qt events and reads the result from its vertical bar. Most tests get
 * a page from Rows, whose rows are 100 high without gaps, so row n starts at n * 100 and expected
 * offsets can be worked out by hand. The view is shown and exposed before use because Scroll
 * places nothing until it has a size. The Reveal tests also cover a view never sized and a widget
 * hidden inside a plain one.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::Block;

// View owns the scroll area and the content set on it; Rows are plain pointers into that page,
// kept so that a test can name a row, and must not be deleted.
struct Page {
  std::unique_ptr<Scroll> View;
  std::vector<QWidget*> Rows;
};

// `rows` rows of 100 in a stack, in a view `height` high.
Page Rows(int rows, int height) {
  Page p;
  Objects objects;
  for (int i = 0; i < rows; ++i) {
    p.Rows.push_back(new Block({200, 100}));
    objects.push_back(p.Rows.back());
  }
  p.View.reset(VScroll(Stack(0, objects)));
  p.View->resize(300, height);
  p.View->show();
  // Waits until the window is up, so the resize has reached the viewport and the content is placed
  // before a test reads any geometry.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(p.View.get()));
  return p;
}

int Offset(const Scroll& s) { return s.verticalScrollBar()->value(); }

// An angle of 120 is one notch, and a negative one scrolls down. The event goes to the viewport,
// where Qt delivers wheel input, and passes from there to the scroll area.
void Wheel(Scroll& s, QPoint angle) {
  QWheelEvent event(QPointF(10, 10), s.mapToGlobal(QPointF(10, 10)), {}, angle, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(s.viewport(), &event);
}

TEST(Scroll, ContentIsAsWideAsTheViewAndAsTallAsItsMinimum) {
  Page p = Rows(20, 200);
  EXPECT_EQ(p.View->Content()->width(), p.View->viewport()->width());
  EXPECT_EQ(p.View->Content()->height(), 2000);
  // The bar's range is the content less the view: 2000 - 200 = 1800.
  EXPECT_EQ(p.View->verticalScrollBar()->maximum(), 1800);
}

TEST(Scroll, OneNotchIsThreeBodyLinesWhateverTheDesktopSays) {
  const double notch = notchDistance();
  // A band rather than one value, because line height comes from font metrics: three lines in 48
  // to 54 means 16 to 18 a line.
  EXPECT_GT(notch, 48);
  EXPECT_LT(notch, 54);
  Page p = Rows(20, 200);
  Wheel(*p.View, {0, -120});
  // The bar holds whole numbers, so the expected distance is rounded the way wheelEvent rounds it.
  EXPECT_EQ(Offset(*p.View), std::lround(notch));
  Wheel(*p.View, {0, 120});
  EXPECT_EQ(Offset(*p.View), 0);
  // Half a notch from a fine wheel moves half as far.
  Wheel(*p.View, {0, -60});
  EXPECT_EQ(Offset(*p.View), std::lround(notch / 2));
}

// The steps share one page, so each starts at the offset the last one left. At 1000 the view
// covers 1000 to 1300: row 12 ends exactly at 1300 and counts as in view, while row 13 starts
// there and is moved to the top.
TEST(Reveal, BringsTheTopIntoViewOnlyWhenNotWhollyInView) {
  Page p = Rows(20, 300);
  struct Step {
    int Row;
    int Offset;
  };
  // Below the view, then in view, then partly below, then above.
  for (const Step& s : {Step{10, 1000}, {10, 1000}, {12, 1000}, {13, 1300}, {2, 200}}) {
    Reveal(*p.View, p.Rows[s.Row]);
    EXPECT_EQ(Offset(*p.View), s.Offset) << s.Row;
  }
}

TEST(Reveal, TallerThanTheViewShowsItsTop) {
  auto tall = new Block({200, 900});
  std::unique_ptr<Scroll> view(VScroll(Stack(0, {new Block({200, 500}), tall})));
  view->resize(300, 300);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  Reveal(*view, tall);
  // The tall block starts under one of 500 and can never fit a view of 300, so its top is what
  // counts. The content is 1400 high, which lets the bar go to 1100, so 500 is within reach.
  EXPECT_EQ(Offset(*view), 500);
}

TEST(Reveal, NothingWithoutASizeOrForWhatIsNotInContainers) {
  auto row = new Block({200, 100});
  std::unique_ptr<Scroll> unsized(VScroll(Stack(0, {new Block({200, 1000}), row})));
  // The view was never resized or shown, so Reveal returns before it touches the bar.
  Reveal(*unsized, row);
  EXPECT_EQ(Offset(*unsized), 0);

  // A child of a plain widget is inside that widget, not in the containers.
  auto inner = new Block({10, 10});
  auto holder = new Block({200, 100});
  inner->setParent(holder);
  Page p = Rows(20, 300);
  static_cast<Box*>(p.View->Content())->Add(holder);
  Reveal(*p.View, inner);
  EXPECT_EQ(Offset(*p.View), 0);
  // placeIn descends through Box only; holder is a plain widget, so its child is not found
  // although Qt knows it as a child.
  EXPECT_FALSE(placeIn(p.View->Content(), inner).has_value());
  // Twenty rows of 100 without gaps come before the added holder.
  EXPECT_EQ(placeIn(p.View->Content(), holder), QPointF(0, 2000));
}

}  // namespace
}  // namespace vantrel::gui::parts
