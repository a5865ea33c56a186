// The palette page: every colour role with its value, and the contrast of
// every place the window puts one colour on another, measured from the
// palette as it stands, so that a change that breaks a pair shows at once.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"

namespace vantrel::gui::catalogue {

// One colour on another. Back is a role's name or "its tint on " and one.
struct Pair {
  std::string Front;
  std::string Back;
  double Ratio = 0;  // measured
  double Need = 0;   // 4.5 for words, 3 for edges, rings and marks
};

// The 56 pairs, measured over `colours`.
std::vector<Pair> Pairs(const look::Colours& colours = look::Colour);

// One pair's line: a fail mark when the ratio falls short of the need, the
// ratio, what it needs and the two roles.
QWidget* pairLine(const Pair& pair);
// A role's swatch, name and value.
QWidget* swatchRow(const look::Role& role);

QWidget* Palette();

}  // namespace vantrel::gui::catalogue
