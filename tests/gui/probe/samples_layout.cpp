// The layouts, drawn with plain rectangles so that every edge can be found
// by its colour.
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;

// The size is a minimum only, so a layout may still stretch the block. It is made with no parent,
// so whoever receives the pointer has to take it over.
parts::Rectangle* Block(look::Role role, qreal w, qreal h, bool hidden = false) {
  auto* r = new parts::Rectangle();
  r->SetFill(look::Colour(role));
  r->SetMinimum({w, h});
  // An explicit hide lasts: Qt does not show such a child when its parent is shown later.
  if (hidden) r->hide();
  return r;
}

Shown Column(const Args&) { return AsShown(parts::Column(look::ColumnWidth, Block("accent", 100, 20))); }

Shown ColumnWide(const Args&) {
  return AsShown(parts::Column(look::ColumnWidth, Block("accent", 800, 20)));
}

Shown RowGrow(const Args&) {
  return AsShown(parts::RowGrow(look::GapRow, 2,
                             {Block("status.pass", 40, 20), Block("status.warn", 40, 20, true),
                              Block("status.fail", 40, 20)}));
}

// The first block asks for no height, so whatever height it is drawn with comes from the row,
// where its neighbour asks for 40.
Shown RowTall(const Args&) {
  return AsShown(parts::Row(0, {parts::Tall(Block("status.unknown", 10, 0)),
                             Block("status.pass", 30, 40)}));
}

// The hidden block tells two heights apart: 20 + 10 + 20 = 50 if it is skipped along with its gap,
// 20 + 10 + 30 + 10 + 20 = 90 if it still counts.
Shown StackHidden(const Args&) {
  return AsShown(parts::Stack(10, {Block("status.pass", 50, 20), Block("status.warn", 50, 30, true),
                                Block("status.fail", 50, 20)}));
}

const Registration kLayout{{"column", Column},
                           {"column-wide", ColumnWide},
                           {"row-grow", RowGrow},
                           {"row-tall", RowTall},
                           {"stack-hidden", StackHidden}};

}  // namespace

}  // namespace vantrel::probe
