/*
 * Builds a searchable list of tools under group headings, with one tool chosen. The constructor
 * adds headings and entries to a single stack, and add records each tool's id, widget and group
 * number at the same index, which Choose, Chosen, Filter and Showing rely on. Filter only shows
 * and hides widgets; it leaves the order and the choice alone, so a hidden tool can still be the
 * chosen one.
 */
#include "internal/gui/parts/tool_list.hpp"

#include <QString>

#include <algorithm>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/choose.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rail.hpp"

namespace vantrel::gui::parts {

QWidget* ToolItem(std::string_view title, std::string_view summary, bool chosen, State state) {
  return railRow(chosen, state,
                 Stack(look::GapTight, {Clip(Strong, title), Clip(CaptionMuted, summary)}));
}

ToolList::ToolList(std::string_view title, std::string_view hint, std::string_view nothing,
                   const std::vector<ToolGroup>& groups, std::string_view chosen)
    : Holder(Stack(look::GapTight, {})), Search(look::Dressed(new QLineEdit())) {
  list_ = static_cast<Box*>(Children().front());
  // A string_view need not end in a zero byte, so the length is passed along.
  Search->setPlaceholderText(QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
  if (!title.empty()) list_->Add(Inset(look::InsetRow, 0, 0, look::step2, Text(CaptionStrong, title)));
  list_->Add(Inset(2, 2, 2, look::step2, Search));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    QWidget* head = Inset(look::InsetRow, look::InsetRow, 0, 0, Text(CaptionMuted, groups[g].Title));
    heads_.push_back(head);
    list_->Add(head);
    for (const ToolEntry& tool : groups[g].Tools) {
      list_->Add(add(tool, tool.ID == chosen, static_cast<int>(g)));
    }
  }
  nothing_ = Inset(look::InsetRow, look::InsetRow, 0, 0, Para(CaptionMuted, nothing));
  // Hidden until a Filter call leaves no tool to show.
  nothing_->hide();
  list_->Add(nothing_);
}

// Both functions given to the entry outlive the constructor's groups, so they capture copies of
// the strings.
Pressable* ToolList::add(const ToolEntry& tool, bool chosen, int group) {
  Pressable* entry = NewPressable(
      [title = tool.Title, summary = tool.Summary](State state, bool open) {
        return Drawn{nullptr, ToolItem(title, summary, open, state)};
      },
      nullptr, chosen);
  entry->OnTapped = [this, id = tool.ID] { Choose(id); };
  // Taken before the entry is pushed, so the current size is the index it is about to get.
  if (chosen) chosen_ = static_cast<int>(entries_.size());
  ids_.push_back(tool.ID);
  entries_.push_back(entry);
  group_.push_back(group);
  return entry;
}

void ToolList::Choose(std::string_view id) {
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] != id) continue;
    // OnChosen runs only when the choice changed and a listener is set. An id that is not in the
    // list matches nothing and changes nothing.
    if (choose(entries_, chosen_, static_cast<int>(i)) && OnChosen) OnChosen(ids_[i]);
  }
}

std::string ToolList::Chosen() const {
  // An index below zero or past the end stands for no choice and gives an empty id.
  if (chosen_ < 0 || chosen_ >= static_cast<int>(ids_.size())) return "";
  return ids_[chosen_];
}

void ToolList::Filter(const std::function<bool(std::string_view)>& keep) {
  // A heading shows when at least one of its tools does. With two groups and a match only in the
  // second, this ends as false, true: the first heading goes and the second stays.
  std::vector<bool> groupShown(heads_.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const bool shown = keep(ids_[i]);
    setShown(entries_[i], shown);
    if (shown) {
      groupShown[group_[i]] = true;
      any = true;
    }
  }
  for (std::size_t g = 0; g < heads_.size(); ++g) setShown(heads_[g], groupShown[g]);
  setShown(nothing_, !any);
  // Comes after all the showing and hiding, so the list is measured with its final rows; the stack
  // leaves hidden ones out of its height.
  list_->updateGeometry();
  Refresh();
}

bool ToolList::Showing(std::string_view id) const {
  const auto it = std::find(ids_.begin(), ids_.end(), id);
  // The position found in ids_ is also the entry's index. An unknown id counts as not showing.
  return it != ids_.end() && Shown(entries_[it - ids_.begin()]);
}

ToolList* NewToolList(std::string_view title, std::string_view hint, std::string_view nothing,
                      const std::vector<ToolGroup>& groups, std::string_view chosen) {
  return new ToolList(title, hint, nothing, groups, chosen);
}

void setShown(QWidget* object, bool shown) { object->setVisible(shown); }

}  // namespace vantrel::gui::parts
