/*
 * Tests the fold and the menu by sending real mouse and key events and reading back the words,
 * sizes and focus that result. The menu tests share a fixture that puts three rows in a shown
 * window and records what the callbacks receive. One test also calls menuKey directly, to see its
 * return value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/fold.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::Words;

TEST(Fold, PressingTheHeadClosesItAndShowsTheClosedLine) {
  std::unique_ptr<Pressable> fold(Fold("Options", "Proxy, limits", true, {Text(Body, "B")}));
  fold->resize(400, fold->minimumSizeHint().height());
  EXPECT_EQ(Words(fold.get()), (std::vector<std::string>{"Options", "B"}));
  const int openHeight = fold->minimumSizeHint().height();

  QTest::mouseClick(fold.get(), Qt::LeftButton, {}, {30, 20});
  // Runs pending deleteLater() calls now, so that widgets replaced by the press cannot still be
  // found by Words().
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fold->Open());
  EXPECT_EQ(Words(fold.get()), (std::vector<std::string>{"Options", "Proxy, limits"}));
  EXPECT_LT(fold->minimumSizeHint().height(), openHeight);
}

TEST(Fold, ClosedLineIsCutToTheHeadsWidth) {
  // One word of 400 letters offers no space to wrap at, so the head must cut it to stay within
  // 300.
  const std::string longLine(400, 'x');
  std::unique_ptr<Pressable> fold(Fold("Options", longLine, false, {Text(Body, "B")}));
  fold->resize(300, fold->minimumSizeHint().height());
  EXPECT_LE(fold->minimumSizeHint().width(), 300);
}

// A menu in its window, with the rows chosen and the number of times it was left. The callbacks
// keep the addresses of Chosen and Left, so the struct lives on the heap and must not be moved or
// copied.
struct Menu3 {
  // Hidden before it goes: a row losing the focus redraws itself, which it
  // cannot do while its window is half destroyed.
  ~Menu3() { Window->hide(); }

  std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
  MenuParts Parts;
  std::vector<int> Chosen;
  int Left = 0;
};

std::unique_ptr<Menu3> Three(bool withLeave) {
  auto m = std::make_unique<Menu3>();
  // Stays an empty function without withLeave, which is the case of a menu that has no leave
  // callback.
  std::function<void()> leave;
  if (withLeave) leave = [l = &m->Left] { ++*l; };
  m->Parts = Menu({{"JSON", "For tools"}, {"HTML", ""}, {"Markdown", "For tickets"}},
                  [c = &m->Chosen](int i) { c->push_back(i); }, leave);
  m->Parts.Menu->setParent(m->Window.get());
  m->Window->resize(400, 300);
  m->Parts.Menu->resize(m->Parts.Menu->minimumSizeHint());
  m->Window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m->Window.get()));
  return m;
}

int Focused(const Menu3& m) {
  for (std::size_t i = 0; i < m.Parts.Rows.size(); ++i) {
    // Asks the window for its focus widget, not the application, so the answer does not depend on
    // the window being the active one.
    if (m.Window->focusWidget() == m.Parts.Rows[i]) return static_cast<int>(i);
  }
  return -1;
}

TEST(Menu, ArrowsGoRoundEscapeLeavesOtherKeysPassOn) {
  auto m = Three(true);
  const auto& rows = m->Parts.Rows;
  ASSERT_EQ(rows.size(), 3u);
  focus(rows[0]);
  struct Step {
    int Row, Key;
    bool Handled;
    int Focus;
  };
  // Each step starts from the focus the last one left: Up from 0 wraps to 2, Down from 2 wraps to
  // 0, Down again reaches 1, and the letter moves nothing.
  for (const Step& s : {Step{0, Qt::Key_Up, true, 2}, {2, Qt::Key_Down, true, 0}, {0, Qt::Key_Down, true, 1},
                        {1, Qt::Key_A, false, 1}}) {
    EXPECT_EQ(menuKey(rows, s.Row, s.Key, nullptr), s.Handled) << s.Key;
    EXPECT_EQ(Focused(*m), s.Focus) << s.Key;
  }
  EXPECT_TRUE(menuKey(rows, 1, Qt::Key_Escape, nullptr));

  // Through the rows themselves: Escape calls leave and chooses nothing;
  // Return on a row chooses it.
  QTest::keyClick(rows[1], Qt::Key_Escape);
  QTest::keyClick(rows[1], Qt::Key_Return);
  QTest::keyClick(rows[2], Qt::Key_Space);
  // Only the key click counts here, as the direct menuKey call above was given no callback.
  EXPECT_EQ(m->Left, 1);
  EXPECT_EQ(m->Chosen, (std::vector<int>{1, 2}));
}

TEST(Menu, AnEmptyNoteStillGivesItsParagraph) {
  auto m = Three(false);
  EXPECT_EQ(Words(m->Parts.Menu),
            (std::vector<std::string>{"JSON", "For tools", "HTML", "", "Markdown", "For tickets"}));
  EXPECT_EQ(m->Parts.Menu->minimumSizeHint().width(), 320);
  // No leave callback: Escape is still taken.
  QTest::keyClick(m->Parts.Rows[0], Qt::Key_Escape);
  EXPECT_TRUE(m->Chosen.empty());
}

}  // namespace
}  // namespace vantrel::gui::parts
