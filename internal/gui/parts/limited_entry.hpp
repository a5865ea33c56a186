// The multi-line box of a tool's input, which refuses before it happens any
// typing, paste, drop or insertion by assistive technology that would make
// its text longer than `Limit` bytes of UTF-8. A paste is refused whole,
// never cut to fit. Ctrl+Tab leaves it forward, as Shift+Tab leaves it back:
// Tab itself is text.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <cstdint>
#include <functional>

namespace vantrel::gui::parts {

class LimitedEntry final : public QPlainTextEdit {
 public:
  explicit LimitedEntry(std::int64_t limit);

  std::int64_t Limit;
  // Runs once for every input refused.
  std::function<void()> OnRefused;

  // Whether the text is past the limit: text the program sets itself is
  // never cut, and this tells the caller so.
  bool Over() const;
  // Whether adding `added` bytes would pass the limit; `replacing` when the
  // addition takes the place of the selected text.
  bool past(std::int64_t added, bool replacing) const;
  // Puts `text` in place of the characters from `from` to `to`, as
  // assistive technology asks, unless that would pass the limit: then
  // nothing changes, OnRefused runs and the answer is false.
  bool Put(int from, int to, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Every paste arrives here: keys, the context menu, a drop and the middle
  // button's selection paste.
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Whether the box checks at all: a disabled box leaves everything to Qt.
  bool Checking() const { return isEnabled(); }
  // Whether `added` bytes in place of the characters from `from` to `to`
  // would pass the limit.
  bool passes(int from, int to, std::int64_t added) const;
  void refuse();

  bool moving_ = false;
};

LimitedEntry* NewLimitedEntry(std::int64_t limit);

}  // namespace vantrel::gui::parts
