// A limited box with its note taking or refusing input, the scroll
// container's wheel step and Reveal.
#include <fmt/format.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <QScrollBar>
#include <QWheelEvent>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/field_note.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/words/words.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;
namespace spec = tool::spec;
namespace words = gui::words;

int Whole(const Args& args, std::string_view name) {
  const std::string text = args.Get(name, "0");
  int n = 0;
  // Parsing stops at the first character that is not part of the number and its result is not
  // checked: "12x" gives 12, while "abc" or a value too large for int leaves n at 0.
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// The certificate tool's box: --fill bytes of "a", the last --select of them
// selected, then --paste bytes, --type text or --key Return, Tab or KP_Enter.
Shown Limited(const Args& args) {
  const spec::Tool& cert = *spec::Find("cert");
  const spec::Input& input = cert.Inputs.front();
  parts::LimitedEntry* entry = parts::NewLimitedEntry(look::ToolInputBytes);
  parts::FieldNote* note = parts::NewFieldNote(std::string(words::Tool(cert.ID).Input(input.Name)->Hint));
  // Shared because two closures need the count after this function returns: OnRefused raises it
  // and Facts reads it.
  auto refused = std::make_shared<int>(0);
  entry->OnRefused = [=] {
    ++*refused;
    note->Refuse(words::InputTooLong(look::ToolInputBytes, input.MaxBytes, cert.ID, cert.FileSwitch(0)));
  };
  entry->setPlainText(QString(Whole(args, "fill"), u'a'));
  QTextCursor cursor = entry->textCursor();
  // The anchor stays at the end while the position moves left. With --fill 10 and --select 3 the
  // anchor is at 10 and the position at 7, so the last three characters are selected.
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, Whole(args, "select"));
  // textCursor() returned a copy, so the selection takes effect only once it is set back.
  entry->setTextCursor(cursor);

  if (const int paste = Whole(args, "paste"); paste > 0) {
    // Replaces the clipboard's content, then pastes with Ctrl+V so that the text takes the
    // keyboard's route into the box.
    QGuiApplication::clipboard()->setText(QString(paste, u'b'));
    PressKey(entry, Qt::Key_V, "", Qt::ControlModifier);
  }
  if (const std::string typed = args.Get("type"); !typed.empty()) {
    // The whole string arrives as the text of a single key press with no real key code: "abc" is
    // one event, not three.
    PressKey(entry, Qt::Key_unknown, QString::fromStdString(typed));
  }
  const std::string key = args.Get("key");
  // Any other value of --key sends nothing.
  if (key == "Return") PressKey(entry, Qt::Key_Return, "\r");
  if (key == "KP_Enter") PressKey(entry, Qt::Key_Enter, "\r", Qt::KeypadModifier);
  if (key == "Tab") PressKey(entry, Qt::Key_Tab, "\t");

  parts::Box* page = parts::Stack(look::GapTight, {parts::Height(look::ControlHeight * 3, entry), note});
  return {std::unique_ptr<QWidget>(page), {}, [entry, refused] {
            // Measured when Facts runs, and in UTF-8 bytes, not characters: an "é" counts as 2.
            return std::vector<std::string>{
                fmt::format("bytes: {}", entry->toPlainText().toUtf8().size()),
                fmt::format("refused: {}", *refused)};
          }};
}

// A row of a fixed height.
class Row : public parts::Rectangle {
 public:
  explicit Row(int height) : height_(height) {}
  QSize minimumSizeHint() const override { return {100, height_}; }

 private:
  int height_;
};

struct Rows {
  std::unique_ptr<parts::Scroll> View;
  // Top to bottom, so an index is a row's number from 0. These pointers own nothing; View is the
  // only owning member.
  std::vector<QWidget*> Each;
};

Rows Over(int count, int height, int view) {
  Rows r;
  parts::Objects objects;
  for (int i = 0; i < count; ++i) {
    r.Each.push_back(new Row(height));
    objects.push_back(r.Each.back());
  }
  r.View.reset(parts::VScroll(parts::Stack(0, objects)));
  // Sized and placed here because the callers scroll the view straight away, before it is drawn.
  r.View->resize(400, view);
  r.View->Place();
  return r;
}

int Offset(const parts::Scroll& s) { return s.verticalScrollBar()->value(); }

Shown Notch(const Args&) {
  Rows r = Over(1, 2000, 200);
  // The angle is in eighths of a degree, so 120 is 15 degrees, one notch of a common wheel; the
  // minus sign scrolls down. The 2000 high row in a 200 high view leaves ample room to move.
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // A scroll area takes wheel events through its viewport, so the event goes there and not to the
  // view itself.
  QApplication::sendEvent(r.View->viewport(), &wheel);
  // Taken right after the wheel event, so Facts reports this number whatever later layout does to
  // the view.
  const int offset = Offset(*r.View);
  return {std::move(r.View), {400, 200},
          [offset] { return std::vector<std::string>{fmt::format("offset: {}", offset)}; }};
}

Shown Revealed(const Args&) {
  Rows r = Over(20, 100, 300);
  std::vector<std::string> facts;
  // Rows are 100 high with no gap, so row 10 spans 1000 to 1100 and row 12 spans 1200 to 1300, in
  // a view 300 high. Row 10 is revealed twice to show what a repeat does to the offset. The order
  // matters, as each call starts from the offset the last one left.
  for (auto [name, row] : {std::pair{"first", 10}, {"again", 10}, {"row12", 12}}) {
    parts::Reveal(*r.View, r.Each[row]);
    facts.push_back(fmt::format("{}: {}", name, Offset(*r.View)));
  }
  return {std::move(r.View), {400, 300}, [facts] { return facts; }};
}

const Registration kEntry{
    {"limited", Limited},
    {"scroll-notch", Notch},
    {"reveal", Revealed},
};

}  // namespace

}  // namespace vantrel::probe
