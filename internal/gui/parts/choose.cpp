#include "internal/gui/parts/choose.hpp"

namespace vantrel::gui::parts {

bool choose(std::span<Pressable* const> entries, int& chosen, int i) {
  const auto n = static_cast<int>(entries.size());
  if (i == chosen || i < 0 || i >= n) return false;
  // An index made outside the list (a rail built with none chosen) has no
  // entry to close.
  if (chosen >= 0 && chosen < n) entries[chosen]->SetOpen(false);
  chosen = i;
  entries[i]->SetOpen(true);
  return true;
}

}  // namespace vantrel::gui::parts
