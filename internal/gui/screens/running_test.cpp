/*
 * Checks the running screen's texts and that an update redraws only what changed. The first test
 * reads the words without showing the screen; the second opens a real window and counts paint
 * events through a filter on the screen and its descendants.
 */
#include "internal/gui/screens/running.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/screens/head.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::testing::Words;

// Counts the paints of a widget and everything inside it.
class Paints final : public QObject {
 public:
  explicit Paints(QWidget* root) {
    root->installEventFilter(this);
    // Only widgets that exist now get the filter; paints of widgets added later would not be
    // counted.
    for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False passes the event on, so the widget still paints itself.
    return false;
  }
};

TEST(Running, SaysWhatIsDiagnosedAndOffersCancel) {
  RunningScreen r = Running({}, "0.3.0", " https://a.example/ ");
  std::vector<std::string> words = Words(r.Screen);
  // After the header: the card's texts in order, the time empty until shown.
  auto card = std::find(words.begin(), words.end(), "Diagnosing");
  ASSERT_NE(card, words.end());
  EXPECT_EQ(std::vector<std::string>(card, words.end()),
            (std::vector<std::string>{"Diagnosing", " https://a.example/ ", words::T("running.layers"), "",
                                      "Cancel", words::T("running.note")}));
  EXPECT_EQ(r.View.Tabs->Chosen(), PlaceDiagnose);
  EXPECT_EQ(r.View.track->Share(), 0);
  delete r.Screen;
}

TEST(Running, ShowDrawsOnlyWhatChangedAndHidesTheTrackWithoutALimit) {
  RunningScreen r = Running({}, "0.3.0", "x");
  r.Screen->resize(1240, 820);
  r.Screen->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(r.Screen));
  const RunningView& view = r.View;

  view.Show("3 s of the 60 s limit", 3.0f / 60, true);
  EXPECT_EQ(view.time->Words(), "3 s of the 60 s limit");
  EXPECT_FLOAT_EQ(view.track->Share(), 3.0f / 60);
  EXPECT_FALSE(view.track->isHidden());
  // Lets the paints caused by the first Show run out before counting starts, or they would look
  // like redraws.
  QTest::qWait(20);

  Paints paints(r.Screen);
  view.Show("3 s of the 60 s limit", 3.0f / 60, true);
  // Repaints arrive through the event loop, so without this wait the count would be 0 even if
  // something had been redrawn.
  QTest::qWait(50);
  EXPECT_EQ(paints.count, 0) << "the same text and share drew again";
  view.Show("4 s of the 60 s limit", 4.0f / 60, true);
  QTest::qWait(50);
  EXPECT_GT(paints.count, 0);

  // 75 of 60 seconds is a share of 1.25, past the track's end.
  view.Show("75 s of the 60 s limit", 1.25f, true);
  EXPECT_EQ(view.track->Share(), 1) << "held to 1";
  view.Show("12 s, with no time limit", 0, false);
  EXPECT_TRUE(view.track->isHidden());
  // A share of 0 still shows the track: the flag decides, not the share.
  view.Show("12 s, with no time limit", 0, true);
  EXPECT_FALSE(view.track->isHidden());
  // Hidden first: a focused tab must not redraw itself while it is deleted.
  r.Screen->hide();
  delete r.Screen;
}

}  // namespace
}  // namespace vantrel::gui::screens
