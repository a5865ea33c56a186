/*
 * Checks the trust table from the tone and word of an answer, through the column layout, up to
 * single rows and the whole matrix. Two sample stores drive the row checks, one with a fix command
 * and one without, because the command decides whether a row can open. Each widget is laid out at
 * a given width first and then read back as cell rectangles, as its words in order or as a count
 * of pictures. Clicks also come after the layout, since the row needs its head placed to know
 * where it was hit.
 */
#include "internal/gui/parts/matrix.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::LayOut;
using testing::Words;
using List = std::vector<std::string>;

// A store with a fix command, so its row can open; it also fills the caveat and the chosen-by
// list, which show up as words.
model::Store Python() {
  model::Store s;
  s.Runtime = "python";
  s.Instance = "/usr/lib/python3/dist-packages/certifi/cacert.pem";
  s.Anchors = 140;
  s.Trust = model::TrustNo;
  s.ChosenBy = {"PATH", "pip", "pip3"};
  s.Command = "cat ca.pem >> /usr/lib/python3/dist-packages/certifi/cacert.pem";
  s.Caveat = "An upgrade of certifi replaces the file.";
  return s;
}

// A store with no command and no chosen-by entries: its row must stay shut and its last cell is an
// empty word.
model::Store Curl() {
  model::Store s;
  s.Runtime = "curl";
  s.Instance = "/etc/ssl/certs/ca-certificates.crt";
  s.Anchors = 7;
  s.Trust = model::TrustYes;
  return s;
}

// The value cast from 9 takes the fallback: an unknown answer must read as not assessed, never as
// a yes or a no.
TEST(Trust, ToneAndWord) {
  const struct {
    model::Trust trust;
    look::Tone tone;
    const char* word;
  } cases[] = {
      {model::TrustYes, look::TonePass, "Yes"},
      {model::TrustNo, look::ToneFail, "No"},
      {model::TrustNotAssessed, look::ToneUnknown, "Not assessed"},
      {static_cast<model::Trust>(9), look::ToneUnknown, "Not assessed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrustTone(c.trust), c.tone) << c.trust;
    EXPECT_EQ(TrustWord(c.trust), c.word) << c.trust;
  }
}

// The cells of a line laid out `total` wide, by column.
std::vector<QRect> Cells(qreal total) {
  // Empty gaps ask for no room of their own, so the rectangles that come back show the layout's
  // column widths alone.
  std::array<QWidget*, kColumns> cells{};
  for (QWidget*& c : cells) c = Gap(0);
  std::unique_ptr<Box> line(new Box(std::make_unique<columnsLayout>(), Objects(cells.begin(), cells.end())));
  Put(line.get(), {0, 0}, {total, 20});
  std::vector<QRect> out;
  // A hidden cell is reported as a null rectangle, whatever geometry it holds. The rectangles are
  // copied out because the line is destroyed on return.
  for (QWidget* c : line->Children()) out.push_back(c->isHidden() ? QRect() : c->geometry());
  return out;
}

TEST(ColumnsLayout, PlacesShownCellsAndHidesFoundByWhenNarrow) {
  // 688 is the narrowest line that keeps the found-by column: the instance cell gets 160 (284 to
  // 444), then 12 of gap, 80 for the anchors, 12, 112 for found-by, 12 and 16 for the toggle.
  const auto wide = Cells(688);
  EXPECT_EQ(wide[2], QRect(284, 0, 160, 20));
  EXPECT_EQ(wide[4], QRect(548, 0, 112, 20));
  EXPECT_EQ(wide[5], QRect(672, 0, 16, 20));
  // One pixel less would leave the instance cell 159, so found-by goes and its 112 and one gap of
  // 12 pass to the instance cell: 159 + 124 = 283.
  const auto narrow = Cells(687);
  EXPECT_EQ(narrow[2], QRect(284, 0, 283, 20));
  EXPECT_TRUE(narrow[4].isNull());
  EXPECT_EQ(narrow[5], QRect(671, 0, 16, 20));
  // Below the minimum the instance cell stops at 0 instead of going negative, so the anchors cell
  // starts at 284 + 0 + 12 = 296, and the line runs past its width.
  const auto squeezed = Cells(400);
  EXPECT_EQ(squeezed[2].width(), 0);
  EXPECT_EQ(squeezed[3].left(), 296);
  // Widened again, the found-by cell comes back.
  EXPECT_EQ(Cells(1000)[4].width(), 112);
}

TEST(ColumnsLayout, MinimumIsTheNarrowLineAndTheTallestCell) {
  std::array<QWidget*, kColumns> cells{};
  for (QWidget*& c : cells) c = Gap(0);
  // The cast holds only as long as Gap makes a Rectangle. One cell 30 high must set the height of
  // the whole line.
  static_cast<Rectangle*>(cells[3])->SetMinimum(QSizeF(0, 30));
  Box line(std::make_unique<columnsLayout>(), Objects(cells.begin(), cells.end()));
  // The minimum width leaves found-by out: 688 less its 112 and one gap of 12 is 564, with the
  // instance cell still at 160.
  EXPECT_EQ(line.Minimum(), QSizeF(564, 30));
}

// The head is 24 wider than its cells because of the side insets, so the change at 688 shows up
// here at 712.
TEST(Matrix, HeadWordsAndFoundByAtTheBoundary) {
  const struct {
    qreal width;
    List want;
  } cases[] = {
      {712, {"Trusts this chain", "Runtime", "Where", "Anchors", "Found by"}},
      {711, {"Trusts this chain", "Runtime", "Where", "Anchors"}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> head(MatrixHead());
    LayOut(head.get(), c.width);
    EXPECT_EQ(Words(head.get()), c.want) << c.width;
  }
}

TEST(StoreRow, WithoutACommandItIsDisabledHasNoToggleAndNeverOpens) {
  // Asked to start open, to show that a missing command overrides the caller's wish.
  std::unique_ptr<Pressable> row(StoreRow(Curl(), true));
  LayOut(row.get(), 900);
  EXPECT_FALSE(row->isEnabled());
  EXPECT_FALSE(row->Open());
  EXPECT_EQ(row->Current(), State::Disabled);
  // The point lies on the line itself, where a click on an enabled row with a command would open
  // it.
  QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(row->Open());
  EXPECT_EQ(Words(row.get()), (List{"Yes", "curl", "/etc/ssl/certs/ca-certificates.crt", "7", ""}));
  // Only the badge's mark: no toggle sign.
  EXPECT_EQ(testing::All<Picture>(row.get()).size(), 1u);
}

TEST(StoreRow, ACommandOpensUnderTheLine) {
  std::unique_ptr<Pressable> row(StoreRow(Python(), false));
  LayOut(row.get(), 900);
  const List line{"No", "python", "/usr/lib/python3/dist-packages/certifi/cacert.pem", "140",
                  "PATH, pip, pip3"};
  EXPECT_EQ(Words(row.get()), line);
  EXPECT_EQ(testing::All<Picture>(row.get()).size(), 2u) << "the badge's mark and the toggle";
  // The click must land on the head: a tap at or below the head's height is left to the body and
  // toggles nothing.
  QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(100, 10));
  ASSERT_TRUE(row->Open());
  List open = line;
  // The body's words follow the line's, with the copy button's label between the command and the
  // caveat.
  open.insert(open.end(), {Python().Command, "Copy", Python().Caveat});
  EXPECT_EQ(Words(row.get()), open);
}

TEST(Matrix, OpensOnlyAGivenRowThatHasACommand) {
  const std::vector<model::Store> stores{Curl(), Python()};
  // -1 and 2 lie outside the list and 0 names the store without a command, so only 1 may open a
  // row.
  for (int open : {-1, 0, 1, 2}) {
    std::unique_ptr<QWidget> matrix(Matrix(stores, open));
    LayOut(matrix.get(), 900);
    const auto rows = testing::All<Pressable>(matrix.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->Open()) << open;
    EXPECT_EQ(rows[1]->Open(), open == 1) << open;
  }
}

TEST(Matrix, OfNoStoresIsTheHeadAndOneRule) {
  std::unique_ptr<QWidget> matrix(Matrix({}, -1));
  auto* box = dynamic_cast<Box*>(matrix.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Children().size(), 2u);
}

TEST(Matrix, EmptyChosenByLeavesTheCellEmpty) {
  model::Store s = Python();
  // No reasons join to an empty string, yet the cell stays in its column and still counts as the
  // last word of the closed row.
  s.ChosenBy.clear();
  std::unique_ptr<Pressable> row(StoreRow(s, false));
  LayOut(row.get(), 900);
  EXPECT_EQ(Words(row.get()).back(), "");
}

}  // namespace
}  // namespace vantrel::gui::parts
