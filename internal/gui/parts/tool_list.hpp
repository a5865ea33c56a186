// The tools grouped by category under a search box, one chosen. The owner
// connects the search box's change to Filter.
#pragma once

#include <QLineEdit>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/parts/holder.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

struct ToolEntry {
  std::string ID;
  std::string Title;
  std::string Summary;
};

struct ToolGroup {
  std::string Title;
  std::vector<ToolEntry> Tools;
};

// The face of one tool's entry: its title over its summary.
QWidget* ToolItem(std::string_view title, std::string_view summary, bool chosen, State state);

class ToolList final : public Holder {
 public:
  ToolList(std::string_view title, std::string_view hint, std::string_view nothing,
           const std::vector<ToolGroup>& groups, std::string_view chosen);

  // Runs with the tool's ID when a Choose changed the chosen entry.
  std::function<void(const std::string&)> OnChosen;
  QLineEdit* const Search;

  void Choose(std::string_view id);
  // The chosen tool's ID; empty when none is chosen.
  std::string Chosen() const;
  // Shows exactly the entries `keep` keeps, the heads of groups with an
  // entry shown, and the nothing-found line when none is.
  void Filter(const std::function<bool(std::string_view)>& keep);
  // False also when no entry has the ID.
  bool Showing(std::string_view id) const;

 private:
  Pressable* add(const ToolEntry& tool, bool chosen, int group);

  Box* list_;
  std::vector<std::string> ids_;
  std::vector<Pressable*> entries_;
  std::vector<int> group_;
  std::vector<QWidget*> heads_;
  QWidget* nothing_ = nullptr;
  int chosen_ = -1;
};

ToolList* NewToolList(std::string_view title, std::string_view hint, std::string_view nothing,
                      const std::vector<ToolGroup>& groups, std::string_view chosen);

void setShown(QWidget* object, bool shown);

}  // namespace vantrel::gui::parts
