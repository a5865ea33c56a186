/*
 * Builds each display block from plain values and checks the tree that comes back. Most tests
 * compare the list of words found in the tree with the expected one, which covers content, order
 * and left-out pieces at once. Where position or size matters, the block is first laid out at a
 * given width and then measured or drawn. The tests own the blocks through unique_ptr, and widgets
 * handed in go with the tree that took them.
 */
#include "internal/gui/parts/blocks.hpp"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <memory>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::LayOut;
using testing::Words;
using List = std::vector<std::string>;

TEST(Card, TheTitleBringsTheHeadAndTheTrailingObject) {
  // A QPointer turns null when its widget is destroyed, which lets the test see what becomes of a
  // button the card has no place for.
  QPointer<QWidget> trailing = NewButton(Kind::Secondary, "X");
  std::unique_ptr<QWidget> untitled(Card("", trailing, {Text(Body, "B")}));
  EXPECT_EQ(Words(untitled.get()), List{"B"});
  // The card is still alive at this point, so the button was destroyed on its own account and not
  // along with the tree.
  EXPECT_TRUE(trailing.isNull()) << "a trailing object without a head is not kept";

  std::unique_ptr<QWidget> titled(Card("T", NewButton(Kind::Secondary, "X"), {Text(Body, "B")}));
  // The parentheses keep the preprocessor from splitting the list at its commas; a list of one
  // word needs none.
  EXPECT_EQ(Words(titled.get()), (List{"T", "X", "B"}));
  std::unique_ptr<QWidget> bare(Card("T", nullptr, {Text(Body, "B")}));
  EXPECT_EQ(Words(bare.get()), (List{"T", "B"}));
}

TEST(Problem, PiecesInTheirFixedOrderAndEmptyOnesLeftOut) {
  const struct {
    const char* what;
    const char* todo;
    const char* printed;
    bool action;
    List want;
  } cases[] = {
      {"W.", "D.", "P", true, {"T", "W.", "What vantrel printed", "P", "Copy", "D.", "A"}},
      {"", "", "", false, {"T"}},
      {"", "D.", "P", false, {"T", "What vantrel printed", "P", "Copy", "D."}},
      {"W.", "", "", true, {"T", "W.", "A"}},
  };
  for (const auto& c : cases) {
    // A new button for each case, since the previous one was destroyed with its tree at the end of
    // the turn.
    Objects actions;
    if (c.action) actions.push_back(NewButton(Kind::Primary, "A"));
    std::unique_ptr<QWidget> p(Problem("T", c.what, c.todo, c.printed, actions));
    LayOut(p.get(), 600);
    EXPECT_EQ(Words(p.get()), c.want) << c.what << "|" << c.todo << "|" << c.printed;
    // The sign does not depend on the other pieces: the case with a title alone has it too.
    EXPECT_EQ(testing::All<Picture>(p.get()).size(), 1u) << "the error sign";
  }
}

// The elevation text belongs to the administrator chip. Without needsAdmin it is dropped, as
// "ignored" shows; with needsAdmin and no elevation, an empty text still stands beside the chip,
// hence the "" in the second list.
TEST(Command, ChipElevationAndCaveatUnderTheLine) {
  const struct {
    bool admin;
    const char* elevation;
    const char* caveat;
    List want;
  } cases[] = {
      {false, "", "", {"cmd", "Copy"}},
      {true, "", "", {"cmd", "Copy", "Needs administrator rights", ""}},
      {true, "Run it as root.", "C.", {"cmd", "Copy", "Needs administrator rights", "Run it as root.", "C."}},
      {false, "ignored", "C.", {"cmd", "Copy", "C."}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> block(Command("cmd", c.admin, c.elevation, c.caveat, nullptr));
    EXPECT_EQ(Words(block.get()), c.want) << c.admin << c.elevation << c.caveat;
  }
}

TEST(Command, AGivenCopyButtonIsUsed) {
  std::unique_ptr<QWidget> block(Command("cmd", false, "", "", NewButton(Kind::Quiet, "Mine")));
  EXPECT_EQ(Words(block.get()), (List{"cmd", "Mine"}));
}

TEST(Command, ShowsAndCopiesControlCharactersEscaped) {
  std::unique_ptr<QWidget> block(Command("echo ok\x1b[8m; rm -rf ~", false, "", "", nullptr));
  const List words = Words(block.get());
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "echo ok\\u001b[8m; rm -rf ~");
  const auto buttons = testing::All<Button>(block.get());
  ASSERT_EQ(buttons.size(), 1u);
  // Calls the button's handler directly, with no mouse event or visible window needed.
  buttons[0]->OnTapped();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), words[0]);
}

TEST(Fields, RowsInOrderWithNoteAndBadgeAtTheEnd) {
  std::unique_ptr<QWidget> none(Fields({}));
  EXPECT_TRUE(Words(none.get()).empty());
  EXPECT_EQ(MinSize(none.get()), QSizeF(0, 0));

  std::unique_ptr<QWidget> two(Fields({{"Subject", "CN=a", "", ""}, {"Key", "RSA", "2048 bits", "WARN"}}));
  // Positions mean nothing before the layout has run at a width.
  LayOut(two.get(), 600);
  EXPECT_EQ(Words(two.get()), (List{"Subject", "CN=a", "Key", "RSA", "2048 bits", "WARN"}));
  // The badge stands at the right end of its row.
  const auto texts = testing::All<RichText>(two.get());
  // The badge is found by its word, as the tree has no names to look it up by.
  const auto warn = std::find_if(texts.begin(), texts.end(), [](RichText* t) { return t->Words() == "WARN"; });
  ASSERT_NE(warn, texts.end());
  // Moves the text's rectangle from its own coordinates into those of the whole block, 600 wide.
  const QRect at((*warn)->mapTo(two.get(), QPoint(0, 0)), (*warn)->size());
  // The word itself is measured, not the pill, whose inset keeps it a little short of 600; so the
  // test asks for the last 100 and not an exact place.
  EXPECT_GT(at.left(), 500);
  EXPECT_LE(at.right(), 600);
}

TEST(Message, EmptyPiecesAreLeftOut) {
  std::unique_ptr<QWidget> empty(Message(std::nullopt, "", ""));
  EXPECT_TRUE(Words(empty.get()).empty());
  // With nothing to say the block must take no room, or it would leave a gap in the column that
  // holds it.
  EXPECT_EQ(MinSize(empty.get()), QSizeF(0, 0));

  std::unique_ptr<QWidget> signed_(Message(look::Installed().Icon("error"), "", "S."));
  EXPECT_EQ(Words(signed_.get()), List{"S."});
  EXPECT_EQ(testing::All<Picture>(signed_.get()).size(), 1u);
  std::unique_ptr<QWidget> both(Message(std::nullopt, "T", "S."));
  EXPECT_EQ(Words(both.get()), (List{"T", "S."}));
}

TEST(Check, MarkSummaryAndBadge) {
  std::unique_ptr<QWidget> check(Check("WARN", "S."));
  LayOut(check.get(), 400);
  // The mark adds no word of its own, so the status is read once, from the badge.
  EXPECT_EQ(Words(check.get()), (List{"S.", "WARN"}));
}

TEST(Notice, TitleNoteAndTheAddressToCopy) {
  std::unique_ptr<QWidget> notice(Notice("The page did not open", "Copy it.", "https://example.com"));
  EXPECT_EQ(Words(notice.get()),
            (List{"The page did not open", "Copy it.", "https://example.com", "Copy"}));
  // The width is fixed from below whatever the length of the address.
  EXPECT_EQ(MinSize(notice.get()).width(), 560);
}

TEST(Rule, OneHighAndAnyWidth) {
  std::unique_ptr<QWidget> rule(Rule());
  // A minimum width of 0 lets the rule fit a column of any width without widening it.
  EXPECT_EQ(MinSize(rule.get()), QSizeF(0, 1));
}

TEST(Panel, EdgeOnlyWhenGiven) {
  for (bool edged : {false, true}) {
    // Radius 0 keeps the corners square, and the empty content of 20 by 10 gives the face a size
    // without drawing over it.
    std::unique_ptr<QWidget> panel(Panel("surface", edged ? std::optional<look::Role>(look::Role("edge.card")) : std::nullopt,
                                         0, AtLeast(20, 10, Gap(0))));
    LayOut(panel.get(), 20);
    const QImage image = testing::Shot(*panel);
    // Column 0 is the 1 wide edge; without an edge the fill reaches it. Column 10 is well inside
    // and shows the fill either way.
    EXPECT_EQ(testing::At(image, 0, 5), edged ? "#2c3138" : "#1e2126");
    EXPECT_EQ(testing::At(image, 10, 5), "#1e2126");
  }
}

// Without a places control the links must still stand at the right end, so the free space cannot
// depend on that control being there.
TEST(Header, GroupThenPlacesThenLinksAtTheRightEnd) {
  for (bool places : {false, true}) {
    QWidget* link = NewButton(Kind::Quiet, "GitHub");
    std::unique_ptr<QWidget> header(Header(look::Installed().Icon("search"), "Vantrel", "0.3.0",
                                           places ? Text(Body, "Diagnose") : nullptr, {link}));
    LayOut(header.get(), 1000);
    const List want = places ? List{"Vantrel", "0.3.0", "Diagnose", "GitHub"}
                             : List{"Vantrel", "0.3.0", "GitHub"};
    EXPECT_EQ(Words(header.get()), want);
    // A bar 36 high inset 16 above and below, and a rule under it.
    EXPECT_EQ(header->height(), 16 + 36 + 16 + 1);
    const QRect at(link->mapTo(header.get(), QPoint(0, 0)), link->size());
    // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
    // the 1 added. The link then ends at 984, leaving the inset of 16.
    EXPECT_EQ(at.right() + 1, 1000 - 16);
  }
}

TEST(Field, TheLabelCellThenTheControlWithItsNoteUnderIt) {
  QWidget* control = AtLeast(100, 36, Gap(0));
  std::unique_ptr<QWidget> field(Field("Time limit", control, "For the whole run."));
  LayOut(field.get(), 600);
  EXPECT_EQ(Words(field.get()), (List{"Time limit", "For the whole run."}));
  // The label cell is 168 wide and the gap 16, so the control starts at 184 whatever the label's
  // length.
  EXPECT_EQ(control->mapTo(field.get(), QPoint(0, 0)), QPoint(168 + 16, 0));
  // The control asks for just 100 but is stretched over the rest: 600 - 184 = 416.
  EXPECT_EQ(control->width(), 600 - 184);
  std::unique_ptr<QWidget> bare(Field("Time limit", Gap(0), ""));
  EXPECT_EQ(Words(bare.get()), List{"Time limit"});
}

TEST(Empty, ASentenceOnThePage) {
  std::unique_ptr<QWidget> empty(Empty("This layer has nothing to list on this machine."));
  EXPECT_EQ(Words(empty.get()), List{"This layer has nothing to list on this machine."});
}

// The line break stays inside one text; the body is not cut into a widget per line.
TEST(CodeBlock, TheBodyAsCode) {
  std::unique_ptr<QWidget> code(CodeBlock("line one\nline two"));
  EXPECT_EQ(Words(code.get()), List{"line one\nline two"});
}

}  // namespace
}  // namespace vantrel::gui::parts
