/*
 * Presents a limited box to assistive technology as an editable text of several lines. Reads are
 * taken from the entry at each call, so nothing is stored that could go stale. Caret and selection
 * changes go through a text cursor with clamped offsets, while every edit goes to the entry's Put,
 * which keeps the limit in force for text that was not typed.
 */
#include "internal/gui/window/access_limited.hpp"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vantrel::gui::window {
namespace {

class Limited final : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
 public:
  explicit Limited(parts::LimitedEntry* entry)
      : QAccessibleWidget(entry, QAccessible::EditableText), entry_(entry) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.readOnly = entry_->isReadOnly();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return entry_->toPlainText();
    return QAccessibleWidget::text(t);
  }
  // The result travels as void*, and each base lies at its own address within the object, so the
  // cast to the exact base has to happen here; a plain this would be read as the wrong type.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // Reading.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A box has at most one selection, so any index but 0 yields the empty range 0, 0.
    const QTextCursor c = entry_->textCursor();
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  int selectionCount() const override { return entry_->textCursor().hasSelection() ? 1 : 0; }
  int cursorPosition() const override { return entry_->textCursor().position(); }
  QString text(int start, int end) const override {
    return entry_->toPlainText().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(entry_->toPlainText().size()); }
  QRect characterRect(int offset) const override {
    // cursorRect answers in viewport coordinates, so the viewport, not the entry, maps them to the
    // screen.
    QRect r = entry_->cursorRect(at(offset));
    r.moveTopLeft(entry_->viewport()->mapToGlobal(r.topLeft()));
    return r;
  }
  int offsetAtPoint(const QPoint& point) const override {
    return entry_->cursorForPosition(entry_->viewport()->mapFromGlobal(point)).position();
  }
  // Plain text has no attributes to report, so the range is empty as well.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // Moving the caret and the selection.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Placing the caret where it already stands drops the selection, because the new cursor has no
  // separate anchor.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  // The anchor goes to start and the caret to end. In a text of 5 characters, 2 to 9 selects from
  // 2 to 5.
  void setSelection(int, int start, int end) override {
    QTextCursor c = at(start);
    c.setPosition(clamped(end), QTextCursor::KeepAnchor);
    entry_->setTextCursor(c);
  }
  void setCursorPosition(int position) override { entry_->setTextCursor(at(position)); }
  void scrollToSubstring(int start, int) override {
    // ensureCursorVisible follows the caret, so the caret must move first.
    entry_->setTextCursor(at(start));
    entry_->ensureCursorVisible();
  }

  // Editing: the box decides.
  void deleteText(int start, int end) override { entry_->Put(start, end, QString()); }
  // An empty range replaces nothing, which makes this a pure insertion.
  void insertText(int offset, const QString& text) override { entry_->Put(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    entry_->Put(start, end, text);
  }

 private:
  // The count itself is allowed: it is the caret's place after the last character.
  int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
  // A separate cursor, so the box's caret stays put until setTextCursor is called; characterRect
  // relies on that.
  QTextCursor at(int offset) const {
    QTextCursor c(entry_->document());
    c.setPosition(clamped(offset));
    return c;
  }

  parts::LimitedEntry* entry_;
};

}  // namespace

QAccessibleInterface* DescribeLimited(parts::LimitedEntry* entry) { return new Limited(entry); }

}  // namespace vantrel::gui::window
