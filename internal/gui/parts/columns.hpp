// The columns of the trust matrix: fixed widths for all but the instance
// column, which takes what is left, and a found-by column that steps aside
// when a line gets narrow. Plain arithmetic, so the rule is tested alone.
#pragma once

#include <array>
#include <cstddef>

namespace vantrel::gui::parts {

// One column: `width` 0 takes what is left; `head` is a message key, empty
// for a column without a title; `drop` leaves it out of a narrow line.
struct cell {
  float width = 0;
  const char* head = "";
  bool drop = false;
};

inline constexpr std::size_t kColumns = 6;
inline constexpr float kColumnGap = 12;

// trust, runtime, instance, anchors, found by, toggle.
const std::array<cell, kColumns>& matrixColumns();

// The width of each column in a line `total` wide (inside its side insets);
// -1 for a column left out. The instance column never goes below 0.
std::array<float, kColumns> ColumnWidths(float total);

// The narrowest line: the instance column at its least, every column that
// drops left out.
float LineMinimumWidth();

}  // namespace vantrel::gui::parts
