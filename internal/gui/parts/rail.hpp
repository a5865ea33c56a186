// The rail: a report's layers beside the layer pages, exactly one chosen. Its
// row face is shared with the tool list.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/holder.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

// The face of a rail or tool-list row around `content`, 52 high: raised when
// chosen, with the chosen bar at the left; a focus stroke when focused.
QWidget* railRow(bool chosen, State state, QWidget* content);

// The face of one layer's entry: identifier, name and status word over the
// detail (the reason when the detail is empty), beside the status mark.
QWidget* RailItem(const model::Layer& layer, bool chosen, State state);

// A layer's entry, open while chosen.
Pressable* RailEntry(const model::Layer& layer, bool chosen);

class Rail final : public Holder {
 public:
  // A chosen index outside the layers leaves every entry closed.
  Rail(std::string_view title, const std::vector<model::Layer>& layers, int chosen);

  // Runs when a Choose changed the chosen entry.
  std::function<void(int)> OnChosen;

  void Choose(int i);
  int Chosen() const { return chosen_; }
  const std::vector<Pressable*>& Entries() const { return entries_; }

 private:
  std::vector<Pressable*> entries_;
  int chosen_;
};

Rail* NewRail(std::string_view title, const std::vector<model::Layer>& layers, int chosen);

}  // namespace vantrel::gui::parts
