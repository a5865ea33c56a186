#include "internal/gui/parts/layouts.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <cmath>
#include <memory>

namespace vantrel::gui::parts {
namespace {

// A child of a fixed minimum.
Rectangle* Stub(qreal w, qreal h, bool hidden = false) {
  auto* r = new Rectangle();
  r->SetMinimum({w, h});
  if (hidden) r->hide();
  return r;
}

// A child whose minimum height follows its width, as wrapped text does: 600
// square pixels of it, 10 high per line, one line before it has a width.
class Wrapping final : public QWidget {
 public:
  QSize minimumSizeHint() const override { return {10, 10}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // At width 100 this is 6 lines, so 60 high; at 250 the 2.4 lines round up to 3, so 30 high.
    return width <= 0 ? 10 : 10 * static_cast<int>(std::ceil(600.0 / width));
  }
};

// The box at `size`, placed as its container would.
std::unique_ptr<Box> PlacedAt(Box* box, QSizeF size) {
  // The caller must keep the result for as long as it reads the children, which go with the box.
  std::unique_ptr<Box> owned(box);
  Put(box, {0, 0}, size);
  return owned;
}

QRect G(const QWidget* w) { return w->geometry(); }

// Heights add up and the widest child sets the width. Three shown children give 20 + 10 + 30 + 10
// + 20 = 90 by 60 wide; with the middle one hidden, its 90 of width and one gap go too, leaving 20
// + 10 + 20 = 50.
TEST(Stack, MinimumCountsShownChildrenAndGapsBetweenThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<QSizeF, bool>> children;  // minimum, hidden
    QSizeF want;
  };
  const Case cases[] = {
      {"none", {}, {0, 0}},
      {"all hidden", {{{50, 20}, true}}, {0, 0}},
      {"one adds no gap", {{{50, 20}, false}}, {50, 20}},
      {"hidden middle adds nothing", {{{50, 20}, false}, {{90, 30}, true}, {{40, 20}, false}},
       {50, 50}},
      {"three", {{{50, 20}, false}, {{60, 30}, false}, {{40, 20}, false}}, {60, 90}},
  };
  for (const Case& c : cases) {
    Objects objects;
    for (auto [min, hidden] : c.children) objects.push_back(Stub(min.width(), min.height(), hidden));
    std::unique_ptr<Box> stack(Stack(10, objects));
    EXPECT_EQ(stack->Minimum(), c.want) << c.name;
  }
}

TEST(Stack, PlacesShownChildrenDownTheFullWidth) {
  Rectangle* a = Stub(50, 20);
  Rectangle* hidden = Stub(50, 30, true);
  Rectangle* c = Stub(30, 20);
  // A rectangle the stack would not produce itself, so that any touch of the hidden child shows.
  hidden->setGeometry(1, 2, 3, 4);
  auto stack = PlacedAt(Stack(10, {a, hidden, c}), {200, 500});
  EXPECT_EQ(G(a), QRect(0, 0, 200, 20));
  // The y of 30 is the first child's 20 plus a single gap of 10.
  EXPECT_EQ(G(c), QRect(0, 30, 200, 20));
  EXPECT_EQ(G(hidden), QRect(1, 2, 3, 4)) << "a hidden child is neither moved nor resized";
  EXPECT_EQ(stack->minimumSizeHint(), QSize(50, 50));
}

TEST(Stack, MeasuresWrappedTextAgainAtItsWidth) {
  auto* text = new Wrapping();
  Rectangle* below = Stub(10, 10);
  // The box gets just the 20 that the children ask for before a width is known. At 100 wide the
  // text needs 60, so the child below moves to 60, past the given height.
  auto stack = PlacedAt(Stack(0, {text, below}), {100, 20});
  EXPECT_EQ(G(text), QRect(0, 0, 100, 60));
  EXPECT_EQ(G(below).y(), 60);
  EXPECT_EQ(stack->Minimum().height(), 70) << "the minimum follows the width given";
}

TEST(Row, MinimumAndGrowByIndexAmongAllChildren) {
  // The minimum is 40 + 12 + 40 = 92, as the hidden child adds neither width nor gap. At 300 the
  // spare is 208, so the growing child gets 40 + 208 = 248. At 50 the spare would be -42 and
  // counts as 0, so the last child runs past the edge. The y of 5 is (30 - 20) / 2.
  struct Case {
    const char* name;
    int grow;
    qreal width;
    QRect wantA, wantC;
  };
  // [a 40x20, hidden b, c 40x20], gap 12, 30 high.
  const Case cases[] = {
      {"grow 2: c takes the spare", 2, 300, {0, 5, 40, 20}, {52, 5, 248, 20}},
      {"grow 1 (hidden): nobody grows", 1, 300, {0, 5, 40, 20}, {52, 5, 40, 20}},
      {"grow 0", 0, 300, {0, 5, 248, 20}, {260, 5, 40, 20}},
      {"narrower than minimum: no negative share", 2, 50, {0, 5, 40, 20}, {52, 5, 40, 20}},
  };
  for (const Case& c : cases) {
    Rectangle* a = Stub(40, 20);
    Rectangle* cc = Stub(40, 20);
    auto row = PlacedAt(RowGrow(12, c.grow, {a, Stub(40, 20, true), cc}), {c.width, 30});
    EXPECT_EQ(row->Minimum(), QSizeF(92, 20)) << c.name;
    EXPECT_EQ(G(a), c.wantA) << c.name;
    EXPECT_EQ(G(cc), c.wantC) << c.name;
  }
}

TEST(Row, TallChildFillsTheHeightWhileSiblingsCentreOrTop) {
  // A minimum height of 0 means that the 40 checked below can only come from the row stretching
  // the Tall box.
  Rectangle* mark = Stub(10, 0);
  Box* tall = Tall(mark);
  Rectangle* side = Stub(30, 20);
  auto row = PlacedAt(Row(0, {tall, side, Stub(30, 40)}), {70, 40});
  EXPECT_TRUE(isTall(tall));
  // The row is a Box as well; isTall goes by the kind of layout inside it.
  EXPECT_FALSE(isTall(row.get()));
  EXPECT_EQ(G(tall), QRect(0, 0, 10, 40));
  EXPECT_EQ(G(mark), QRect(0, 0, 10, 40));
  // Centred at (40 - 20) / 2 = 10, while the x of 10 is the width of the tall child before it.
  EXPECT_EQ(G(side), QRect(10, 10, 30, 20));

  Rectangle* top = Stub(30, 20);
  auto topped = PlacedAt(RowTop(0, -1, {top, Stub(30, 40)}), {60, 40});
  EXPECT_EQ(G(top), QRect(0, 0, 30, 20));
}

TEST(Own, ShrinksToTheContainerButNeverEnlarges) {
  Rectangle* small = Stub(40, 20);
  auto own = PlacedAt(Own(small), {100, 60});
  // The spare height of 40 is split evenly, which puts the object at y 20; the spare width stays
  // at its right.
  EXPECT_EQ(G(small), QRect(0, 20, 40, 20));
  Rectangle* big = Stub(200, 100);
  auto shrunk = PlacedAt(Own(big), {100, 60});
  EXPECT_EQ(G(big), QRect(0, 0, 100, 60));
  // Being placed smaller does not lower the minimum, which is still the object's own size.
  EXPECT_EQ(shrunk->Minimum(), QSizeF(200, 100));
}

TEST(Inset, PadsTheMinimumAndPlacesEveryChildInside) {
  std::unique_ptr<Box> empty(Inset(1, 2, 3, 4, Stub(50, 50, true)));
  EXPECT_EQ(empty->Minimum(), QSizeF(4, 6)) << "just the padding when no child is shown";
  Rectangle* r = Stub(10, 10);
  auto pad = PlacedAt(PadXY(8, 4, r), {100, 50});
  // Padding counts on both sides: 10 + 2 * 8 = 26 wide and 10 + 2 * 4 = 18 high. Placed in 100 by
  // 50, the same padding leaves 84 by 42.
  EXPECT_EQ(pad->Minimum(), QSizeF(26, 18));
  EXPECT_EQ(G(r), QRect(8, 4, 84, 42));
  std::unique_ptr<Box> all(Pad(5, Stub(10, 10)));
  EXPECT_EQ(all->Minimum(), QSizeF(20, 20));
}

TEST(Column, CentresALimitedWidth) {
  struct Case {
    qreal minWidth, width;
    QRect want;
  };
  // The width is the smaller of 720 and the container, raised to the child's minimum, and x is
  // half of what is left: (1000 - 720) / 2 = 140. An 800 wide child in 600 gets (600 - 800) / 2 =
  // -100 and so sticks out equally on both sides.
  const Case cases[] = {
      {100, 1000, {140, 0, 720, 20}},
      {100, 600, {0, 0, 600, 20}},
      {800, 1000, {100, 0, 800, 20}},
      {800, 600, {-100, 0, 800, 20}},
  };
  for (const Case& c : cases) {
    Rectangle* r = Stub(c.minWidth, 20);
    auto column = PlacedAt(Column(720, r), {c.width, 300});
    EXPECT_EQ(G(r), c.want) << c.minWidth << " in " << c.width;
    EXPECT_EQ(column->Minimum(), QSizeF(c.minWidth, 20)) << "the limit never enters the minimum";
  }
  Rectangle* filled = Stub(100, 20);
  // Same width and x as with Column, but the height is the container's 300 instead of the child's
  // 20.
  auto fill = PlacedAt(ColumnFill(720, filled), {1000, 300});
  EXPECT_EQ(G(filled), QRect(140, 0, 720, 300));
  auto* text = new Wrapping();
  auto wrapped = PlacedAt(Column(100, text), {1000, 300});
  // The text is measured at the column's 100, not the container's 1000, which gives six lines; x
  // is (1000 - 100) / 2 = 450.
  EXPECT_EQ(G(text), QRect(450, 0, 100, 60));
}

TEST(Limit, LeftAlignedAtMostTheWidth) {
  Rectangle* r = Stub(50, 20);
  auto limit = PlacedAt(Limit(300, r), {1000, 40});
  // Unlike in a column, the object starts at x 0 and takes the full height.
  EXPECT_EQ(G(r), QRect(0, 0, 300, 40));
  Rectangle* wide = Stub(500, 20);
  auto over = PlacedAt(Limit(300, wide), {1000, 40});
  EXPECT_EQ(G(wide), QRect(0, 0, 500, 40));
}

TEST(Fixed, SetsTheMinimumEvenBelowTheChild) {
  struct Case {
    const char* name;
    Box* box;
    QSizeF want;
  };
  const Case cases[] = {
      {"Width", Width(300, Stub(500, 20)), {300, 20}},
      {"Height", Height(30, Stub(500, 50)), {500, 30}},
      {"AtLeast small", AtLeast(1000, 640, Stub(20, 20)), {1000, 640}},
      {"AtLeast big", AtLeast(1000, 640, Stub(1200, 500)), {1200, 640}},
  };
  for (const Case& c : cases) {
    // The table holds plain pointers, so each box gets its owner here.
    std::unique_ptr<Box> box(c.box);
    EXPECT_EQ(box->Minimum(), c.want) << c.name;
    // A size that equals none of the minimums, to show that the child fills what the box is given
    // whatever was set.
    Put(box.get(), {0, 0}, {700, 90});
    EXPECT_EQ(G(box->Children()[0]), QRect(0, 0, 700, 90)) << c.name << " fills";
  }
}

TEST(Middle, FullWidthOwnHeightCentred) {
  Rectangle* r = Stub(20, 20);
  auto middle = PlacedAt(Middle(r), {100, 60});
  EXPECT_EQ(G(r), QRect(0, 20, 100, 20));
  Rectangle* tall = Stub(20, 100);
  auto squeezed = PlacedAt(Middle(tall), {100, 60});
  // The child asks for 100 but is held to the container's 60, so nothing is left to centre and y
  // is 0.
  EXPECT_EQ(G(tall), QRect(0, 0, 100, 60));
}

// The hidden child is far larger than the shown one, so counting it would show in the minimum at
// once.
TEST(Layers, MinimumOfShownButEveryChildPlaced) {
  Rectangle* hidden = Stub(500, 500, true);
  Rectangle* shown = Stub(30, 40);
  auto layers = PlacedAt(Layers({shown, hidden}), {80, 90});
  EXPECT_EQ(layers->Minimum(), QSizeF(30, 40));
  EXPECT_EQ(G(hidden), QRect(0, 0, 80, 90));
  EXPECT_EQ(G(shown), QRect(0, 0, 80, 90));
}

TEST(Gap, TransparentSpacerOfAWidth) {
  std::unique_ptr<Rectangle> gap(Gap(12));
  EXPECT_EQ(MinSize(gap.get()), QSizeF(12, 0));
}

TEST(Box, ShownBoxPlacesAgainWhenAChildChanges) {
  Rectangle* a = Stub(40, 20);
  Rectangle* b = Stub(40, 20);
  // Two boxes deep, so that a change in a child has to pass through the inner box to reach the
  // outer one.
  std::unique_ptr<Box> outer(Stack(0, {Stack(0, {a, b})}));
  outer->resize(100, 100);
  outer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(outer.get()));
  a->SetMinimum({40, 50});
  // No event loop runs in between, so events posted by the change are delivered only when the test
  // asks for it.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(G(b).y(), 50) << "the inner box placed again";
  EXPECT_EQ(outer->minimumSizeHint().height(), 70) << "and the outer one knows its new minimum";
  b->hide();
  QApplication::processEvents();
  // With b hidden, only the 50 of a is left.
  EXPECT_EQ(outer->minimumSizeHint().height(), 50);
  // Deleting a widget takes it out of its Qt parent; b is still hidden, so no shown child remains
  // and the height falls to 0.
  delete a;
  QApplication::processEvents();
  EXPECT_EQ(outer->minimumSizeHint().height(), 0) << "a deleted child leaves the box";
}

TEST(Box, MeasuresAStockControlAgainWhenItIsRestyled) {
  // A control is measured as the screen is built; a sheet may reach it later.
  auto* tick = new QCheckBox("Mask names");
  std::unique_ptr<Box> row(Row(0, {tick}));
  // Measured before the sheet is set, so that a width remembered from this call would fail the
  // last check.
  const qreal before = row->MinWidth();
  tick->setStyleSheet("QCheckBox { spacing: 48px; }");
  EXPECT_GT(MinWidth(tick), before) << "the sheet spaces the tick box wider";
  // With one child and no gap, the row's minimum must equal the control's own.
  EXPECT_EQ(row->MinWidth(), MinWidth(tick));
}

}  // namespace
}  // namespace vantrel::gui::parts
