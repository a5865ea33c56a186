#include "internal/gui/parts/limited_entry.hpp"

#include <QClipboard>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace vantrel::gui::parts {
namespace {

std::int64_t Bytes(const QString& text) { return text.toUtf8().size(); }

// What a typed key would insert, as Qt's own entry decides it.
bool Types(const QString& text) {
  return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t');
}

}  // namespace

LimitedEntry::LimitedEntry(std::int64_t limit) : Limit(limit) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(false);
}

bool LimitedEntry::Over() const { return Bytes(toPlainText()) > Limit; }

bool LimitedEntry::past(std::int64_t added, bool replacing) const {
  const QTextCursor cursor = textCursor();
  if (replacing && cursor.hasSelection())
    return passes(cursor.selectionStart(), cursor.selectionEnd(), added);
  return passes(0, 0, added);
}

bool LimitedEntry::passes(int from, int to, std::int64_t added) const {
  // Counted on the plain text, where a paragraph break is one byte as it is
  // in what the box hands on; positions are in that same text.
  const QString text = toPlainText();
  return Bytes(text) - Bytes(text.mid(from, to - from)) + added > Limit;
}

bool LimitedEntry::Put(int from, int to, const QString& text) {
  const int end = document()->characterCount() - 1;
  from = std::clamp(from, 0, end);
  to = std::clamp(to, from, end);
  if (Checking() && passes(from, to, Bytes(text))) {
    refuse();
    return false;
  }
  QTextCursor cursor(document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  return true;
}

void LimitedEntry::refuse() {
  if (OnRefused) OnRefused();
}

void LimitedEntry::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
      (event->modifiers() & Qt::ControlModifier)) {
    event->accept();
    // The text box's own answer keeps the focus in it; the window's moves on.
    QWidget::focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  if (Checking()) {
    bool refused = false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      refused = past(1, false);
    } else if (key == Qt::Key_Tab) {
      refused = past(1, true);
    } else if (Types(event->text())) {
      refused = past(Bytes(event->text()), true);
    }
    if (refused) {
      event->accept();
      return refuse();
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void LimitedEntry::inputMethodEvent(QInputMethodEvent* event) {
  if (Checking() && !event->commitString().isEmpty() &&
      past(Bytes(event->commitString()), true)) {
    // Drop the composition along with its text; text and selection stay.
    if (QTextLayout* layout = textCursor().block().layout(); layout != nullptr &&
                                                             !layout->preeditAreaText().isEmpty()) {
      layout->setPreeditArea(-1, QString());
      viewport()->update();
    }
    event->accept();
    return refuse();
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void LimitedEntry::insertFromMimeData(const QMimeData* source) {
  // A move inside the box adds nothing, and Qt has already taken the moved
  // text out: refusing it now would lose it.
  if (Checking() && !moving_ && source != nullptr && past(Bytes(source->text()), true)) {
    return refuse();
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void LimitedEntry::dropEvent(QDropEvent* event) {
  // Qt moves the cursor to the drop point before it inserts, so the check
  // comes first to keep the selection of a refused drop.
  const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction;
  if (Checking() && !moved && event->mimeData() != nullptr &&
      past(Bytes(event->mimeData()->text()), false)) {
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    event->ignore();
    return refuse();
  }
  moving_ = moved;
  QPlainTextEdit::dropEvent(event);
  moving_ = false;
}

void LimitedEntry::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection at the pointer, moving the cursor
  // first; refused, the box must stay as it was.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (Checking() && event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    const QMimeData* selection = clipboard->mimeData(QClipboard::Selection);
    if (selection != nullptr && past(Bytes(selection->text()), false)) {
      event->accept();
      return refuse();
    }
  }
  QPlainTextEdit::mouseReleaseEvent(event);
}

LimitedEntry* NewLimitedEntry(std::int64_t limit) { return new LimitedEntry(limit); }

}  // namespace vantrel::gui::parts
