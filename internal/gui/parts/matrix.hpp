// The trust matrix: one row per trust store of a report, saying whether the
// store trusts the presented chain, the runtime, where the store is, how
// many anchors it holds and what made the runtime choose it. A row whose
// store has a fix command opens to show it, with its copy button.
#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/columns.hpp"
#include "internal/gui/parts/pressable.hpp"

namespace vantrel::gui::parts {

// The tone and the word of a store's answer.
look::Tone TrustTone(model::Trust trust);
std::string TrustWord(model::Trust trust);

// The table; the row at `open` starts open when its store has a command
// (any index outside the list, such as -1, opens none).
QWidget* Matrix(const std::vector<model::Store>& stores, int open);

// The line of column titles.
QWidget* MatrixHead();

// One row; a row without a command is disabled and never opens.
Pressable* StoreRow(const model::Store& store, bool open);

// The six cells of a line, in column order, inset at the sides.
QWidget* matrixLine(const std::array<QWidget*, kColumns>& cells);
// A store's cells, drawn for the row's face role `over`.
QWidget* storeLine(const model::Store& store, bool open, const look::Role& over);
QWidget* rowFace(State state, const look::Role& over);
QWidget* toggle(bool hasCommand, bool open);

// One matrix line: fixed columns, the instance column taking the rest, and
// the found-by column hidden when the line is narrow. Exactly one child per
// column, in column order.
class columnsLayout final : public Layout {
 public:
  qreal MinWidth(const Objects& objects) const override;
  qreal HeightFor(const Objects& objects, qreal width) const override;
  void Place(const Objects& objects, QSizeF size) const override;
};

}  // namespace vantrel::gui::parts
