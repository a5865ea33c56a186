/*
 * Drives the limited text box through Qt events and checks that input which would pass the byte
 * limit is refused whole, while input that fits goes in. Filled builds a box with known text, a
 * selection and a refusal counter; Type, Paste, Drop and Commit each send one kind of input, and
 * tables of cases run them at or just under the limit. Other tests cover text set by the program,
 * a disabled box, leaving by Ctrl+Tab, and a field note that swaps its hint for a refusal. The box
 * tests that paste share the application's clipboard, so they set it first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/field_note.hpp"
#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

// The fills and expected sizes below are worked out from this number, so changing it means
// reworking the tables.
constexpr std::int64_t kLimit = 32768;

struct EntryBox {
  std::unique_ptr<LimitedEntry> Entry;
  int Refused = 0;
};

// A box of `filled` bytes of "a" whose last `selected` characters are selected.
EntryBox Filled(int filled, int selected = 0) {
  // The box has no parent, so the unique_ptr is its only owner.
  EntryBox b{std::unique_ptr<LimitedEntry>(NewLimitedEntry(kLimit))};
  // Text set by the program skips the limit check, and "a" is one byte in UTF-8, so `filled`
  // counts both characters and bytes.
  b.Entry->setPlainText(QString(filled, u'a'));
  QTextCursor cursor = b.Entry->textCursor();
  cursor.movePosition(QTextCursor::End);
  // The anchor stays at the end and the position moves back: 32700 filled with 50 selected gives
  // anchor 32700 and position 32650. With 0 selected nothing moves.
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, selected);
  b.Entry->setTextCursor(cursor);
  b.Entry->OnRefused = [r = &b.Refused] { ++*r; };
  return b;
}

std::int64_t Bytes(const LimitedEntry& e) { return e.toPlainText().toUtf8().size(); }

// Ctrl+V runs the whole path, from keyPressEvent to insertFromMimeData, where the size of the
// clipboard text is checked.
void Paste(LimitedEntry& e, int bytes) {
  QGuiApplication::clipboard()->setText(QString(bytes, u'b'));
  QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
}

void Drop(LimitedEntry& e, int bytes) {
  QMimeData data;
  data.setText(QString(bytes, u'b'));
  // A drop comes after the drag entered and moved over the box.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Drag events go to the viewport, the part of a scroll area that receives them. sendEvent
  // returns only after delivery, so `data` can live on the stack.
  QApplication::sendEvent(e.viewport(), &enter);
  QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e.viewport(), &move);
  // The copy action makes dropEvent count this as added text; only a move that starts in the box
  // itself skips the check.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e.viewport(), &drop);
}

// A key that types `text`, as a keyboard layout would send it.
void Type(LimitedEntry& e, const QString& text) {
  // Key_unknown matches none of the Tab or Return branches, so the event's text alone decides what
  // is counted.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(&e, &press);
}

void Commit(LimitedEntry& e, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(&e, &event);
}

TEST(LimitedEntry, PastCountsBytesLessTheSelectionWhenReplacing) {
  struct Case {
    int Filled, Selected;
    std::int64_t Added;
    bool Replacing, Past;
  };
  // The limit itself still fits: 32767 + 1 = 32768 is not past it, 32767 + 2 is. A selection
  // counts only when replaced: 32700 - 50 + 100 = 32750 fits, while without replacing it is 32800.
  for (const Case& c : {Case{32700, 0, 100, true, true}, {32700, 50, 100, true, false},
                        {32700, 50, 100, false, true}, {32768, 0, 0, true, false},
                        {32767, 0, 1, true, false}, {32767, 0, 2, true, true}}) {
    EntryBox b = Filled(c.Filled, c.Selected);
    EXPECT_EQ(b.Entry->past(c.Added, c.Replacing), c.Past) << c.Filled << " " << c.Selected;
  }
}

// Each way in, at a fill where it must be refused: the text, the selection
// and the cursor stay, and OnRefused runs once.
TEST(LimitedEntry, RefusesEveryWayInWholeAndLeavesTheBoxAsItWas) {
  struct Case {
    const char* Name;
    int Filled, Selected;
    std::function<void(LimitedEntry&)> Do;
  };
  // "é" is two bytes and "日" three, so from 32767 they reach 32769 and 32770. Return and Enter are
  // counted as one byte more even over a selection, and a drop does not replace the selected text,
  // so 32700 + 100 is refused despite the 50 selected.
  const Case cases[] = {
      {"typed two-byte character", 32767, 0, [](LimitedEntry& e) { Type(e, "é"); }},
      {"Tab", 32768, 0, [](LimitedEntry& e) { QTest::keyClick(&e, Qt::Key_Tab); }},
      {"Return with a selection", 32768, 5, [](LimitedEntry& e) { QTest::keyClick(&e, Qt::Key_Return); }},
      {"keypad Enter", 32768, 5,
       [](LimitedEntry& e) { QTest::keyClick(&e, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"input method", 32767, 0, [](LimitedEntry& e) { Commit(e, "日"); }},
      {"paste", 32700, 0, [](LimitedEntry& e) { Paste(e, 100); }},
      {"paste by Shift+Insert", 32700, 0,
       [](LimitedEntry& e) {
         QGuiApplication::clipboard()->setText(QString(100, u'b'));
         QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);
       }},
      {"drop over a selection", 32700, 50, [](LimitedEntry& e) { Drop(e, 100); }},
  };
  for (const Case& c : cases) {
    EntryBox b = Filled(c.Filled, c.Selected);
    const QString before = b.Entry->toPlainText();
    // Anchor and position are compared separately, because a selection turned round would still
    // have the same start and end.
    const int anchor = b.Entry->textCursor().anchor();
    const int position = b.Entry->textCursor().position();
    c.Do(*b.Entry);
    EXPECT_EQ(b.Entry->toPlainText(), before) << c.Name;
    EXPECT_EQ(b.Entry->textCursor().anchor(), anchor) << c.Name;
    EXPECT_EQ(b.Entry->textCursor().position(), position) << c.Name;
    // A paste key passes through two handlers, the key press and the insertion, and must still be
    // reported once.
    EXPECT_EQ(b.Refused, 1) << c.Name;
  }
}

TEST(LimitedEntry, TakesWhatFits) {
  struct Case {
    const char* Name;
    int Filled, Selected;
    std::function<void(LimitedEntry&)> Do;
    std::int64_t Bytes;
  };
  // Expected sizes are the fill less the selection plus the new bytes: 32700 - 50 + 100 = 32750,
  // 32768 - 5 + 1 = 32764, 32760 + 3 = 32763. Backspace types nothing printable, so a full box
  // still lets it through.
  const Case cases[] = {
      {"paste over 50 selected", 32700, 50, [](LimitedEntry& e) { Paste(e, 100); }, 32750},
      {"one-byte character", 32767, 0, [](LimitedEntry& e) { Type(e, "x"); }, 32768},
      {"Tab over 5 selected", 32768, 5, [](LimitedEntry& e) { QTest::keyClick(&e, Qt::Key_Tab); }, 32764},
      {"input method", 32760, 0, [](LimitedEntry& e) { Commit(e, "日"); }, 32763},
      {"drop", 32000, 0, [](LimitedEntry& e) { Drop(e, 100); }, 32100},
      {"Backspace at the limit", 32768, 0,
       [](LimitedEntry& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, 32767},
  };
  for (const Case& c : cases) {
    EntryBox b = Filled(c.Filled, c.Selected);
    c.Do(*b.Entry);
    EXPECT_EQ(Bytes(*b.Entry), c.Bytes) << c.Name;
    EXPECT_EQ(b.Refused, 0) << c.Name;
  }
}

TEST(LimitedEntry, ProgramTextIsKeptAndOverSaysSo) {
  EntryBox b = Filled(32768);
  EXPECT_FALSE(b.Entry->Over());
  // setPlainText passes none of the input handlers, so all 40000 bytes stay and the refusal count
  // remains 0.
  b.Entry->setPlainText(QString(40000, u'a'));
  EXPECT_EQ(Bytes(*b.Entry), 40000);
  EXPECT_TRUE(b.Entry->Over());
  EXPECT_EQ(b.Refused, 0);
}

// Qt gives a disabled widget no input, so the way in that is left is a drop
// or a paste that code hands it: the box then checks nothing.
TEST(LimitedEntry, DisabledBoxChecksNothing) {
  EntryBox b = Filled(32700);
  b.Entry->setEnabled(false);
  QGuiApplication::clipboard()->setText(QString(100, u'b'));
  // In an enabled box this would be refused, as 32700 + 100 is past the limit.
  b.Entry->paste();
  EXPECT_EQ(b.Refused, 0);
}

using testing::Words;

TEST(FieldNote, RefuseThenClearShowsTheHintAgain) {
  std::unique_ptr<FieldNote> note(NewFieldNote("Paste a certificate."));
  note->resize(400, note->minimumSizeHint().height());
  EXPECT_FALSE(note->Refused());
  EXPECT_EQ(Words(note.get()), (std::vector<std::string>{"Paste a certificate."}));
  note->Refuse("Too long.");
  EXPECT_TRUE(note->Refused());
  // The list has one entry: the refusal stands in place of the hint, not beside it.
  EXPECT_EQ(Words(note.get()), (std::vector<std::string>{"Too long."}));
  note->Clear();
  EXPECT_FALSE(note->Refused());
  EXPECT_EQ(Words(note.get()), (std::vector<std::string>{"Paste a certificate."}));
}

}  // namespace
}  // namespace vantrel::gui::parts

namespace vantrel::gui::parts {
namespace {

// Tab is text in the box; Ctrl+Tab leaves it forward and Ctrl+Shift+Tab
// back, whatever the box holds.
TEST(LimitedEntry, CtrlTabLeavesTheBoxEitherWay) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* entry = NewLimitedEntry(kLimit);
  // Joining the window between the two line edits puts the box between them in the tab order,
  // which is what the expected landings rely on.
  entry->setParent(&window);
  auto* after = new QLineEdit(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    const char* keys;
    Qt::KeyboardModifiers modifiers;
    QWidget* lands;
  };
  for (const Case& c : {Case{"Ctrl+Tab", Qt::ControlModifier, after},
                        Case{"Ctrl+Shift+Tab", Qt::ControlModifier | Qt::ShiftModifier, before}}) {
    entry->setPlainText("x");
    entry->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with Shift still held, so the backward case sends that
    // key.
    QTest::keyClick(entry, c.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                    c.modifiers);
    EXPECT_EQ(window.focusWidget(), c.lands) << c.keys;
    EXPECT_EQ(entry->toPlainText(), "x") << c.keys;
  }
  entry->setFocus();
  // setPlainText leaves the cursor at the start; without this move the tab would land before the
  // "x".
  entry->moveCursor(QTextCursor::End);
  QTest::keyClick(entry, Qt::Key_Tab);
  EXPECT_EQ(window.focusWidget(), entry) << "a plain Tab is typed";
  EXPECT_EQ(entry->toPlainText(), "x\t");
}

}  // namespace
}  // namespace vantrel::gui::parts
