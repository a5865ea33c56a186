/*
 * Builds the trust table: a head line, then a pressable row for each store, with rules between
 * them. MatrixHead and storeLine both pass their cells through matrixLine, so one layout,
 * columnsLayout, sets the columns of head and rows alike and keeps them aligned. It takes the
 * widths from ColumnWidths for the line's present width, where a negative width means the column
 * is left out. StoreRow joins a line that is redrawn by state with a command block that exists
 * only when the store has a command.
 */
#include "internal/gui/parts/matrix.hpp"

#include <fmt/format.h>

#include "internal/base/visible.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {
namespace {

// The command block starts under the runtime column: the line's side inset,
// the trust column and one gap.
constexpr float kCommandIndent = look::InsetRow + look::ColTrusts + kColumnGap;

// What a screen reader says for a row: the store and its answer in one
// sentence, so that rows with the same answer never read alike.
QString RowName(const model::Store& store) {
  const char* answer = store.Trust == model::TrustYes  ? "matrix.row.yes"
                       : store.Trust == model::TrustNo ? "matrix.row.no"
                                                       : "matrix.row.notassessed";
  // Visible runs on the finished sentence, so the store's runtime and instance go through it too.
  return QString::fromStdString(base::Visible(
      words::Fill(words::T("matrix.row"), {store.Runtime, store.Instance, words::T(answer)})));
}

// Fills a cell that has nothing to show. The layout matches cells to columns by index and calls
// each one, so a slot can be neither skipped nor null.
Rectangle* Nothing() {
  auto* none = new Rectangle();
  none->SetFill(Qt::transparent);
  return none;
}

std::string Joined(const std::vector<std::string>& words) {
  return fmt::format("{}", fmt::join(words, ", "));
}

}  // namespace

look::Tone TrustTone(model::Trust trust) {
  switch (trust) {
    case model::TrustYes:
      return look::TonePass;
    case model::TrustNo:
      return look::ToneFail;
    default:
      return look::ToneUnknown;
  }
}

std::string TrustWord(model::Trust trust) {
  switch (trust) {
    case model::TrustYes:
      return words::T("matrix.yes");
    case model::TrustNo:
      return words::T("matrix.no");
    default:
      return words::T("matrix.notassessed");
  }
}

// The least width ignores the cells, so a long path cannot widen the table.
qreal columnsLayout::MinWidth(const Objects&) const { return LineMinimumWidth(); }

// The line is as tall as its tallest shown cell. A negative width means none is set yet: no cell
// is skipped, and each is asked for its height with -1.
qreal columnsLayout::HeightFor(const Objects& objects, qreal width) const {
  const std::array<float, kColumns> widths = ColumnWidths(static_cast<float>(width));
  qreal height = 0;
  for (std::size_t i = 0; i < objects.size() && i < kColumns; ++i) {
    // A column left out, or squeezed to nothing in a line narrower than its
    // least, shows none of its cell: a path wrapped at no width would stand
    // the line a letter a line tall.
    if (width >= 0 && widths[i] <= 0) continue;
    height = std::max(height, HeightAt(objects[i], width < 0 ? -1 : widths[i]));
  }
  return height;
}

void columnsLayout::Place(const Objects& objects, QSizeF size) const {
  const std::array<float, kColumns> widths = ColumnWidths(static_cast<float>(size.width()));
  qreal x = 0;
  for (std::size_t i = 0; i < objects.size() && i < kColumns; ++i) {
    QWidget* cell = objects[i];
    // A column left out takes no gap either, so the next one moves up into its place.
    if (widths[i] < 0) {
      cell->hide();
      continue;
    }
    // A cell hidden while the line was narrow has to come back when it widens.
    cell->show();
    Put(cell, {x, 0}, {widths[i], size.height()});
    x += widths[i] + kColumnGap;
  }
}

QWidget* matrixLine(const std::array<QWidget*, kColumns>& cells) {
  auto* line = new Box(std::make_unique<columnsLayout>(), Objects(cells.begin(), cells.end()));
  return Inset(look::InsetRow, 0, look::InsetRow, 0, line);
}

QWidget* MatrixHead() {
  std::array<QWidget*, kColumns> cells{};
  for (std::size_t i = 0; i < kColumns; ++i) {
    const cell& column = matrixColumns()[i];
    const std::string_view head = column.head;
    if (head.empty()) {
      cells[i] = Nothing();
    } else if (column.width == look::ColAnchors) {
      // The count column is recognised by its width and set with Number, as storeLine sets the
      // count itself. Another column given the same width would be set this way too.
      cells[i] = Number(CaptionStrong, words::T(words::Key(head)));
    } else {
      cells[i] = Text(CaptionStrong, words::T(words::Key(head)));
    }
  }
  return Inset(0, 0, 0, look::step2, matrixLine(cells));
}

QWidget* toggle(bool hasCommand, bool open) {
  if (!hasCommand) return Nothing();
  return Middle(mutedSign(look::Installed().Icon(open ? "menuDropDown" : "menuExpand"),
                          look::IconControl));
}

QWidget* rowFace(State state, const look::Role& over) {
  auto* face = new Rectangle();
  face->SetFill(look::Colour(over));
  face->SetRadius(look::RadiusControl);
  if (state == State::Focused) face->SetStroke(look::Colour("focus"), look::StrokeFocus);
  return face;
}

QWidget* storeLine(const model::Store& store, bool open, const look::Role& over) {
  // The order must follow matrixColumns, since cells carry no name of their column.
  const std::array<QWidget*, kColumns> cells{
      Own(Pill(TrustTone(store.Trust), TrustWord(store.Trust), over)),
      Middle(Clip(Strong, store.Runtime)),
      Middle(Path(MonoMuted, store.Instance)),
      Middle(Number(Body, fmt::format("{}", store.Anchors))),
      Middle(Path(BodyMuted, Joined(store.ChosenBy))),
      toggle(!store.Command.empty(), open),
  };
  return Inset(0, look::InsetRow, 0, look::InsetRow, matrixLine(cells));
}

Pressable* StoreRow(const model::Store& store, bool open) {
  const bool hasCommand = !store.Command.empty();
  // Stays null for a store without a command, which leaves the row nothing to open.
  QWidget* body = nullptr;
  if (hasCommand) {
    body = Inset(kCommandIndent, 0, look::InsetRow, look::InsetRow,
                 Command(store.Command, store.NeedsAdmin, store.Elevation, store.Caveat,
                         CopyButton(store.Command, false)));
  }
  // The store is captured by value, because the row draws again after the caller's list may be
  // gone.
  auto draw = [store](State state, bool isOpen) {
    const bool raised =
        isOpen || state == State::Hover || state == State::Press || state == State::Focused;
    // The face and the pill get the same role, so the pill is made for the background it stands
    // on.
    const look::Role over = raised ? look::Role("raised") : look::Role("surface");
    return Drawn{rowFace(state, over), storeLine(store, isOpen, over)};
  };
  // A row without a command starts closed even when the caller asks for it open.
  Pressable* row = NewPressable(draw, body, open && hasCommand);
  row->setAccessibleName(RowName(store));
  // Pointer and keys do nothing on a row without a command to show.
  if (!hasCommand) row->setEnabled(false);
  return row;
}

// `open` is the index of the row that starts open; -1, or any number past the end, opens none.
QWidget* Matrix(const std::vector<model::Store>& stores, int open) {
  Objects lines{MatrixHead(), Rule()};
  for (std::size_t i = 0; i < stores.size(); ++i) {
    // The head already ends in a rule, so the first row adds none: two stores give head, rule,
    // row, rule, row. An empty list leaves the head and its rule.
    if (i > 0) lines.push_back(Rule());
    lines.push_back(StoreRow(stores[i], static_cast<int>(i) == open));
  }
  return Stack(0, lines);
}

}  // namespace vantrel::gui::parts
