/*
 * Sends synthetic clicks, keys and pointer moves to a pressable and checks when it opens, redraws,
 * calls back and shows hover. A Drawer supplies the draw callback and logs the state and open flag
 * of each draw, so a test can count redraws as well as read the last one. Row builds the usual
 * subject, a head 20 high with or without a body 30 high, and gives it its minimum size before any
 * event reaches it. The callback points back at its Drawer, so each test declares the Drawer first
 * and it dies last.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::Block;

// Records every draw and hands out a fresh head of 100 × 20 each time.
struct Drawer {
  std::vector<std::pair<State, bool>> Calls;
  // Watches the newest head without owning it: the pointer turns null when the pressable's head is
  // deleted.
  QPointer<QWidget> Head;

  DrawFunc Func() {
    return [this](State s, bool open) {
      Calls.emplace_back(s, open);
      Head = new Block({100, 20});
      return Drawn{new Block({0, 0}), Head.data()};
    };
  }
};

// Clicks where the pointer would land: on the deepest widget at `at`.
void ClickAt(QWidget& top, QPoint at) {
  // QTest hands the event straight to the widget it is given, so the child under the point has to
  // be found and the point mapped into it first.
  QWidget* target = top.childAt(at);
  if (target == nullptr) target = &top;
  const QPoint local = target->mapFrom(&top, at);
  QTest::mouseClick(target, Qt::LeftButton, {}, local);
}

// `tapped` is held by pointer and must outlive the row. The resize places head and body where the
// clicks expect them: 100 × 20 closed, 100 × 50 with an open body.
std::unique_ptr<Pressable> Row(Drawer& d, bool withBody, bool open, int* tapped) {
  auto p = std::make_unique<Pressable>(d.Func(), withBody ? new Block({100, 30}) : nullptr, open);
  p->OnTapped = [tapped] { ++*tapped; };
  p->resize(p->minimumSizeHint());
  return p;
}

TEST(Pressable, HeadTapClosesBodyTapDoesNothing) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, true, true, &tapped);
  EXPECT_EQ(p->minimumSizeHint(), QSize(100, 50));
  // The body covers y 20 to 49, so 35 is well inside it.
  ClickAt(*p, {50, 35});
  EXPECT_TRUE(p->Open());
  EXPECT_EQ(tapped, 0);
  // The head ends at y 19; 20 is the first pixel row of the body.
  ClickAt(*p, {50, 20});
  EXPECT_TRUE(p->Open()) << "the body begins at the head's height";
  ClickAt(*p, {50, 10});
  EXPECT_FALSE(p->Open());
  EXPECT_EQ(tapped, 1);
  EXPECT_EQ(p->minimumSizeHint(), QSize(100, 20));
  // The last draw knew it was closed.
  EXPECT_FALSE(d.Calls.back().second);
}

TEST(Pressable, WithoutBodyOnlyCallsBack) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, false, false, &tapped);
  // One tap by pointer and one by the space bar make the 2 below.
  QTest::mouseClick(p.get(), Qt::LeftButton, {}, QPoint(50, 10));
  QTest::keyClick(p.get(), Qt::Key_Space);
  EXPECT_FALSE(p->Open());
  EXPECT_EQ(tapped, 2);
}

TEST(Pressable, KeyedTakesKeysFirst) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, true, false, &tapped);
  std::vector<int> keys;
  // Claims Space and Down only. Enter comes back unclaimed, so the row goes on to treat it as a
  // press key.
  p->Keyed = [&](QKeyEvent* e) {
    keys.push_back(e->key());
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Down;
  };
  QTest::keyClick(p.get(), Qt::Key_Space);
  QTest::keyClick(p.get(), Qt::Key_Down);
  EXPECT_EQ(tapped, 0);
  EXPECT_FALSE(p->Open());
  QTest::keyClick(p.get(), Qt::Key_Enter);
  EXPECT_EQ(tapped, 1);
  EXPECT_TRUE(p->Open());
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Enter}));
}

TEST(Pressable, SetOpenDrawsOnlyOnAChange) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, true, false, &tapped);
  // Counted after Row has returned, since building and sizing the row may already have drawn it.
  const std::size_t draws = d.Calls.size();
  p->SetOpen(false);
  EXPECT_EQ(d.Calls.size(), draws);
  p->SetOpen(true);
  EXPECT_EQ(d.Calls.size(), draws + 1);
  EXPECT_EQ(p->minimumSizeHint(), QSize(100, 50));
  p->SetOpen(true);
  EXPECT_EQ(d.Calls.size(), draws + 1);
  // Opening from code is not a tap, so OnTapped stays silent.
  EXPECT_EQ(tapped, 0);
}

TEST(Pressable, EachDrawReplacesFaceAndHead) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, false, false, &tapped);
  QPointer<QWidget> old = d.Head;
  QTest::mousePress(p.get(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(d.Calls.back().first, State::Press);
  EXPECT_NE(d.Head, old);
  // The replaced head is hidden at once but still alive, because its deletion is deferred.
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->isHidden());
  EXPECT_FALSE(d.Head->isHidden());
  EXPECT_EQ(d.Head->geometry(), QRect(0, 0, 100, 20));
  // No event loop runs here, so the deferred deletion has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(old);
  QTest::mouseRelease(p.get(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(d.Calls.back().first, State::Rest);
  EXPECT_EQ(tapped, 1);
}

TEST(Pressable, APressOnAButtonInTheBodyStaysWithTheButton) {
  Drawer d;
  int copied = 0;
  auto* copy = new Button(Kind::Secondary, "Copy", {}, [&] { ++copied; });
  auto p = std::make_unique<Pressable>(d.Func(), copy, true);
  int tapped = 0;
  p->OnTapped = [&] { ++tapped; };
  Put(p.get(), {0, 0}, QSizeF(p->minimumSizeHint()));
  // A press that reached the row would redraw it in the Press state, so an unchanged count shows
  // that the button kept it.
  const std::size_t draws = d.Calls.size();
  // 20 passes the head; 18 more lands inside the button.
  ClickAt(*p, {10, 20 + 18});
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(tapped, 0);
  EXPECT_TRUE(p->Open());
  EXPECT_EQ(d.Calls.size(), draws) << "the row never saw the press";
}

// A tool-list entry redraws its head when tapped, under the pointer; the
// pointer leaving it afterwards must still end its hover.
TEST(Pressable, HoverFollowsThePointerAcrossARedraw) {
  Drawer da;
  Drawer db;
  auto* a = new Pressable(da.Func(), nullptr, false);
  auto* b = new Pressable(db.Func(), nullptr, false);
  a->OnTapped = [a] { a->SetOpen(!a->Open()); };
  // Only the pointer matters here; a focused row would redraw as the window closes.
  for (Pressable* p : {a, b}) p->setFocusPolicy(Qt::NoFocus);
  // With no gap, the first entry covers y 0 to 19 and the second 20 to 39, so y 10 and y 30 fall
  // in different entries. The box owns both.
  std::unique_ptr<Box> list(Stack(0, {a, b}));
  Put(list.get(), {0, 0}, {100, 40});
  list->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
  QTest::mouseMove(list.get(), QPoint(50, 10));
  ASSERT_EQ(a->Current(), State::Hover);
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(50, 10));
  ASSERT_TRUE(a->Open()) << "the tap went to the entry";
  // The head that was under the pointer must be gone before the pointer moves on, or the case
  // being tested does not arise.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseMove(list.get(), QPoint(50, 30));
  EXPECT_EQ(a->Current(), State::Rest) << "the entry left behind keeps no hover face";
  EXPECT_EQ(b->Current(), State::Hover);
}

TEST(Pressable, HoveredWhileThePointerIsOverAnythingInside) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, true, true, &tapped);
  p->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
  QTest::mouseMove(p.get(), QPoint(50, 10));
  EXPECT_EQ(p->Current(), State::Hover);
  // y 40 lies in the body; leaving the head for it must not end the hover.
  QTest::mouseMove(p.get(), QPoint(50, 40));
  EXPECT_EQ(p->Current(), State::Hover);
  EXPECT_EQ(d.Calls.back().first, State::Hover);
}

TEST(Pressable, DisabledOrPinnedDisabledNeverTaps) {
  Drawer d;
  int tapped = 0;
  auto p = Row(d, true, false, &tapped);
  p->setEnabled(false);
  EXPECT_EQ(d.Calls.back().first, State::Disabled);
  QTest::mouseClick(p.get(), Qt::LeftButton, {}, QPoint(50, 10));
  QTest::keyClick(p.get(), Qt::Key_Return);
  // This row is still an enabled widget, so only the pinned state can hold the tap back. It shares
  // the counter with the first row, and one check of 0 covers both.
  auto pinned = Row(d, true, false, &tapped);
  pinned->Pin(State::Disabled);
  QTest::mouseClick(pinned.get(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(tapped, 0);
  EXPECT_FALSE(p->Open());
  EXPECT_FALSE(pinned->Open());
}

}  // namespace
}  // namespace vantrel::gui::parts
