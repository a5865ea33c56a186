// A raised list of choices with keyboard moves: the save formats under the
// Save button. The caller puts it in a pop-up and closes that when told.
#pragma once

#include <QKeyEvent>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "internal/gui/parts/pressable.hpp"

namespace vantrel::gui::parts {

struct MenuItem {
  std::string Name;
  std::string Note;
};

struct MenuParts {
  QWidget* Menu = nullptr;
  // In item order, so the caller can give the first the keyboard focus.
  std::vector<Pressable*> Rows;
};

// `chosen` gets the index of a pressed row; `leave` runs on Escape. Either
// may be empty.
MenuParts Menu(const std::vector<MenuItem>& items, std::function<void(int)> chosen,
               std::function<void()> leave);

// Up and Down move the focus round the rows, Escape calls `leave`; these
// three are handled, any other key is left to the row.
bool menuKey(std::span<Pressable* const> rows, int index, int key, const std::function<void()>& leave);

// Gives the pressable the keyboard focus.
void focus(Pressable* p);

}  // namespace vantrel::gui::parts
