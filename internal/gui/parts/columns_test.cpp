/*
 * Pins the column arithmetic to exact numbers, with no widget involved. The fixed columns are 148,
 * 112, 80, 112 and 16 wide, which with five gaps of 12 makes 528; the instance column gets the
 * rest.
 */
#include "internal/gui/parts/columns.hpp"

#include <gtest/gtest.h>

namespace vantrel::gui::parts {
namespace {

// At 687 the rest is 159, one below the least of 160, so found-by leaves and 159 + 112 + 12 = 283
// remains. At 400 the rest is -128 + 124 = -4, which is raised to 0.
TEST(ColumnWidths, TheInstanceColumnTakesTheRestAndFoundByStepsAsideWhenNarrow) {
  const struct {
    float total;
    float instance;
    float foundBy;
  } cases[] = {
      {1000, 472, 112},
      {700, 172, 112},
      {688, 160, 112},  // exactly the least instance width: both stay
      {687, 283, -1},   // one less: found by gives back its width and a gap
      {564, 160, -1},   // the narrowest line
      {400, 0, -1},     // below the minimum: never a negative width
      {0, 0, -1},
  };
  for (const auto& c : cases) {
    const auto widths = ColumnWidths(c.total);
    EXPECT_EQ(widths[2], c.instance) << c.total;
    EXPECT_EQ(widths[4], c.foundBy) << c.total;
    EXPECT_EQ(widths[0], 148) << c.total;
    EXPECT_EQ(widths[1], 112) << c.total;
    EXPECT_EQ(widths[3], 80) << c.total;
    EXPECT_EQ(widths[5], 16) << c.total;
  }
}

TEST(ColumnWidths, ShownColumnsAndGapsFillAWideLineExactly) {
  // Starts at 564 because below the minimum the fixed columns alone overrun the line and the sum
  // no longer matches.
  for (float total : {564.0f, 687.0f, 688.0f, 1234.0f}) {
    float sum = 0;
    int shown = 0;
    for (float w : ColumnWidths(total)) {
      if (w < 0) continue;
      sum += w;
      ++shown;
    }
    EXPECT_EQ(sum + kColumnGap * (shown - 1), total) << total;
  }
}

TEST(ColumnWidths, LineMinimumIsTheLeastInstanceWithoutDroppedColumns) {
  EXPECT_EQ(LineMinimumWidth(), 564);
}

TEST(ColumnWidths, ColumnsInOrderWithTheirTitles) {
  const char* heads[] = {"matrix.trusts", "matrix.runtime", "matrix.instance",
                         "matrix.anchors", "matrix.chosen", ""};
  for (std::size_t i = 0; i < kColumns; ++i) {
    EXPECT_STREQ(matrixColumns()[i].head, heads[i]) << i;
    EXPECT_EQ(matrixColumns()[i].drop, i == 4) << i;
  }
}

}  // namespace
}  // namespace vantrel::gui::parts
