/*
 * Shares out the width of a matrix line from one table of columns, which both functions read, so
 * the widths and the minimum follow the same figures.
 */
#include "internal/gui/parts/columns.hpp"

#include <algorithm>

#include "internal/gui/look/measures.hpp"

namespace vantrel::gui::parts {

const std::array<cell, kColumns>& matrixColumns() {
  static const std::array<cell, kColumns> columns{{
      {look::ColTrusts, "matrix.trusts", false},
      {look::ColRuntime, "matrix.runtime", false},
      {0, "matrix.instance", false},
      {look::ColAnchors, "matrix.anchors", false},
      {look::ColChosen, "matrix.chosen", true},
      {look::ColToggle, "", false},
  }};
  return columns;
}

std::array<float, kColumns> ColumnWidths(float total) {
  std::array<float, kColumns> widths{};
  // Gaps are counted for all six columns first, 5 × 12 = 60; a dropped column hands its own gap
  // back below.
  float used = kColumnGap * (kColumns - 1);
  for (std::size_t i = 0; i < kColumns; ++i) {
    widths[i] = matrixColumns()[i].width;
    used += widths[i];
  }
  float left = total - used;
  if (left < look::ColInstanceMin) {
    for (std::size_t i = 0; i < kColumns; ++i) {
      if (!matrixColumns()[i].drop) continue;
      left += widths[i] + kColumnGap;
      widths[i] = -1;
    }
  }
  // Runs after the drop, so the flexible column, marked by width 0, also gets the freed space.
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (matrixColumns()[i].width == 0) widths[i] = std::max(left, 0.0f);
  }
  return widths;
}

// Each counted column brings one gap, the one between it and its neighbour, so the instance column
// adds none.
float LineMinimumWidth() {
  float width = look::ColInstanceMin;
  for (const cell& c : matrixColumns()) {
    if (c.drop || c.width == 0) continue;
    width += c.width + kColumnGap;
  }
  return width;
}

}  // namespace vantrel::gui::parts
