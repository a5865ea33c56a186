/*
 * Checks the copy button's label, clipboard text, width and clock. Most tests replace the
 * toolkit's start with one that only records the clock, so time moves by hand and the two seconds
 * can be tested to the millisecond. The last test uses the real start and only inspects the clock
 * it set running, without waiting for it.
 */
#include "internal/gui/parts/copy_button.hpp"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {
namespace {

// Holds every clock a button starts and moves them on by hand.
struct FakeClock {
  // Guarded pointers, because a new press deletes the button's earlier clock while it is still
  // listed here.
  std::vector<QPointer<QVariantAnimation>> clocks;

  // The returned function keeps a pointer to this object, so the fake has to outlive the presses
  // of its button.
  Start Starter() {
    return [this](QVariantAnimation& clock) { clocks.emplace_back(&clock); };
  }
  // Setting the time updates the value of a clock that was never started, and that value change is
  // what turns the label back. Deleted clocks are skipped.
  void Advance(int ms) {
    for (const QPointer<QVariantAnimation>& clock : clocks) {
      if (clock) clock->setCurrentTime(clock->currentTime() + ms);
    }
  }
};

// Plays each list of presses against hand-moved time. With presses at 0 and 1999, the first clock
// would end at 2000; the label must still read Copied then and change at 3999.
TEST(CopyButton, ReadsCopiedUntilTwoSecondsAfterTheLastPress) {
  const struct {
    std::vector<int> presses;  // ms
    int copiedUntil;           // ms, when the last press's clock runs out
  } cases[] = {
      {{0}, 2000},
      {{0, 1000}, 3000},
      {{0, 1999}, 3999},
      {{0, 2500}, 4500},  // the first clock ran out before the second press
  };
  for (const auto& c : cases) {
    FakeClock fake;
    std::unique_ptr<Button> button(CopyButton("line", false, fake.Starter()));
    EXPECT_EQ(button->Label(), "Copy");
    // Looks at the last copied millisecond and the one after it, besides a coarse grid of every
    // 250 ms.
    std::set<int> checks{c.copiedUntil - 1, c.copiedUntil};
    for (int ms = 0; ms <= 5000; ms += 250) checks.insert(ms);
    int now = 0;
    const auto to = [&](int t) {
      fake.Advance(t - now);
      now = t;
    };
    std::size_t next = 0;
    for (int ms : checks) {
      // Presses due by this check are made at their own time first, so one at 1999 is not made
      // late at 2000.
      while (next < c.presses.size() && c.presses[next] <= ms) {
        to(c.presses[next++]);
        button->OnTapped();
      }
      to(ms);
      const bool copied = std::any_of(c.presses.begin(), c.presses.end(),
                                      [ms](int p) { return p <= ms && ms < p + 2000; });
      EXPECT_EQ(button->Label(), copied ? "Copied" : "Copy") << "at " << ms << " ms";
    }
  }
}

TEST(CopyButton, PutsTheLineOnTheClipboard) {
  FakeClock fake;
  std::unique_ptr<Button> button(CopyButton("sudo update-ca-certificates", false, fake.Starter()));
  QGuiApplication::clipboard()->clear();
  button->OnTapped();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "sudo update-ca-certificates");
}

TEST(CopyButton, StartedCopiedStaysSoUntilPressedAndRunOut) {
  FakeClock fake;
  std::unique_ptr<Button> button(CopyButton("line", true, fake.Starter()));
  EXPECT_EQ(button->Label(), words::T("action.copied"));
  // Starting in the copied state makes no clock, so nothing would turn the label back before a
  // press.
  EXPECT_TRUE(fake.clocks.empty());
  button->OnTapped();
  fake.Advance(1999);
  EXPECT_EQ(button->Label(), words::T("action.copied"));
  fake.Advance(1);
  EXPECT_EQ(button->Label(), "Copy");
}

TEST(CopyButton, KeepsItsWidthWhicheverLabelItShows) {
  FakeClock fake;
  std::unique_ptr<Button> button(CopyButton("line", false, fake.Starter()));
  const QSize before = button->minimumSizeHint();
  button->OnTapped();
  EXPECT_EQ(button->minimumSizeHint(), before);
}

// Copy and Copied are as wide as each other, so a press repaints the button
// and asks nothing of the containers around it: a whole gallery holds many.
TEST(CopyButton, APressLeavesTheContainersAroundItAlone) {
  // Counts layout requests and returns false, so the events still reach their widgets.
  struct Requests final : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::LayoutRequest) ++Count;
      return false;
    }
  } requests;
  // This start does nothing, so the label stays at Copied and cannot change back during the count.
  Button* button = CopyButton("line", false, [](QVariantAnimation&) {});
  std::unique_ptr<Box> page(Stack(0, {Row(0, {button}), Para(Body, "words")}));
  Put(page.get(), {0, 0}, {400, 200});
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  // Handles the requests left over from showing the page before the filters go in, so that only
  // those caused by the press are counted.
  QCoreApplication::processEvents();
  for (QWidget* w : page->findChildren<QWidget*>()) w->installEventFilter(&requests);
  page->installEventFilter(&requests);
  button->OnTapped();
  QCoreApplication::processEvents();
  EXPECT_EQ(button->Label(), words::T("action.copied"));
  EXPECT_EQ(requests.Count, 0) << "Copied re-placed the containers around it";
}

TEST(CopyButton, TheToolkitsClockRunsTwoSecondsLinearly) {
  std::unique_ptr<Button> button(CopyButton("line", false));
  button->OnTapped();
  auto* clock = button->findChild<QVariantAnimation*>();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->state(), QAbstractAnimation::Running);
  EXPECT_EQ(clock->duration(), 2000);
  EXPECT_EQ(clock->easingCurve().type(), QEasingCurve::Linear);
  // The second press deletes the first clock at once rather than later, so exactly one is left to
  // find.
  button->OnTapped();
  EXPECT_EQ(button->findChildren<QVariantAnimation*>().size(), 1u) << "the earlier clock is gone";
}

}  // namespace
}  // namespace vantrel::gui::parts
