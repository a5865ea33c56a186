// The places of the window in its header (Diagnose, Tools), one chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/parts/holder.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

// The face of one tab, 36 high: the label over an underline in the chosen
// colour when chosen; a chosen tab never shows the hover face.
QWidget* TabItem(std::string_view label, bool chosen, State state);

class Tabs final : public Holder {
 public:
  Tabs(const std::vector<std::string>& labels, int chosen);

  // Runs when a Choose changed the chosen tab.
  std::function<void(int)> OnChosen;

  void Choose(int i);
  // Moves the chosen tab without telling anyone.
  void Reset(int i);
  int Chosen() const { return chosen_; }
  const std::vector<Pressable*>& Entries() const { return entries_; }

 private:
  std::vector<Pressable*> entries_;
  int chosen_;
};

Tabs* NewTabs(const std::vector<std::string>& labels, int chosen);

}  // namespace vantrel::gui::parts
