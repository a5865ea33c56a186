// The page of one layer beside the report's rail: its heading, reason and
// detail, its findings in one card per kind, and its trust stores.
#pragma once

#include <string>
#include <vector>

#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/scroll.hpp"

namespace vantrel::gui::screens {

// The findings of one kind on a layer page.
struct group {
  std::string kind;
  std::vector<std::string> summaries;
  bool operator==(const group&) const = default;
};

// One group per kind, in the order each kind first appears; within a group
// the summaries keep the order of their findings.
std::vector<group> groups(const std::vector<model::Finding>& findings);

// The layer's scrolling page; `open` is the trust-store row shown open
// (-1 for none).
parts::Scroll* layerPage(const model::Layer& layer, int open);
// The page's content.
QWidget* layerDetail(const model::Layer& layer, int open);

}  // namespace vantrel::gui::screens
