/*
 * Holds RuledList to the widgets it replaces and walks its accessibility tree. The first test
 * builds the same paragraphs twice, as a stack of separate faces and as one list, and compares
 * least width, size, pixels and words. The second asks Qt for the list's interface, as a screen
 * reader does, and checks that its children keep their identity and lie in order down the screen.
 */
#include "internal/gui/parts/ruled_list.hpp"

#include <gtest/gtest.h>

#include <QAccessible>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::LayOut;
using testing::Shot;
using testing::Words;

// What the list stands for: a stack of paragraph faces with a rule between
// each two.
QWidget* Stacked(const std::vector<std::string>& paragraphs) {
  Objects rows;
  for (const std::string& p : paragraphs) {
    // A rule goes before each row but the first, so none stands at the top or the bottom.
    if (!rows.empty()) rows.push_back(Rule());
    rows.push_back(Para(Body, p));
  }
  return Stack(look::GapRow, rows);
}

TEST(RuledList, LooksAndMeasuresAsParagraphsBetweenRules) {
  // The inputs cover a single word, a run of 300 letters without a space to break at, an empty
  // paragraph, a line break inside a paragraph, and control characters.
  const std::vector<std::string> cases[] = {
      {"one"},
      {"short", std::string(300, 'w'), "a sentence long enough to wrap at a narrow width, as findings do"},
      {"two\nparagraphs", "", "tab\there and a bell \a"},
  };
  for (const auto& paragraphs : cases) {
    for (qreal width : {90.0, 420.0}) {
      std::unique_ptr<QWidget> want(Stacked(paragraphs));
      RuledList got(Body, paragraphs, look::GapRow);
      LayOut(want.get(), width);
      LayOut(&got, width);
      EXPECT_EQ(MinWidth(&got), MinWidth(want.get())) << paragraphs[0];
      // Stops the test here on a mismatch, since images of different sizes could not be equal
      // anyway.
      ASSERT_EQ(got.size(), want->size()) << paragraphs[0] << " at " << width;
      EXPECT_EQ(Shot(got), Shot(*want)) << paragraphs[0] << " at " << width;
      EXPECT_EQ(Words(&got), Words(want.get()));
    }
  }
}

TEST(RuledList, ReadsEachParagraphAsATextOfItsOwn) {
  const std::vector<std::string> paragraphs{"first", "a second one, long enough to wrap at this width", "third"};
  RuledList list(Body, paragraphs, look::GapRow);
  LayOut(&list, 120);
  // Qt's registry owns this interface, so the test must not delete it.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::List);
  ASSERT_EQ(face->childCount(), 3);
  // Holds the lowest screen row the next paragraph may start at; it moves to just under each
  // paragraph, so overlap or wrong order fails.
  int below = list.mapToGlobal(QPoint(0, 0)).y();
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* item = face->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::StaticText);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), paragraphs[i]);
    EXPECT_EQ(item->parent(), face);
    EXPECT_EQ(face->indexOfChild(item), i);
    EXPECT_EQ(face->child(i), item) << "asked twice, the same text";
    const QRect at = item->rect();
    EXPECT_GE(at.top(), below) << i;
    EXPECT_GT(at.height(), 0) << i;
    EXPECT_EQ(face->childAt(at.center().x(), at.center().y()), item) << i;
    below = at.bottom() + 1;
  }
  // Valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(face->child(3), nullptr);
}

}  // namespace
}  // namespace vantrel::gui::parts
