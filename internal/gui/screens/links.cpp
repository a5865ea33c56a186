/*
 * Makes a button for each link that the build gives an address, and hands the buttons out as plain
 * widgets for the header's layout.
 */
#include "internal/gui/screens/links.hpp"

#include <optional>
#include <string_view>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

// VANTREL_SOURCE_URL and VANTREL_SUPPORT_URL come from the build.
struct Row {
  const char* Key;
  std::optional<std::string_view> Icon;
  std::string_view Address;
};

constexpr Row kLinks[] = {
    {"link.github", std::nullopt, VANTREL_SOURCE_URL},
    {"link.donate", "heart.svg", VANTREL_SUPPORT_URL},
};

}  // namespace

std::vector<Link> NewLinks() {
  std::vector<Link> links;
  for (const Row& row : kLinks) {
    // Skipped before the button is created, so no widget is left without an owner.
    if (row.Address.empty()) continue;
    std::optional<look::Resource> icon;
    // A row without an icon passes an empty optional on to the button.
    if (row.Icon) icon = look::Embedded(*row.Icon);
    links.push_back(Link{parts::NewButton(parts::Kind::Quiet, words::T(row.Key), icon), std::string(row.Address)});
  }
  return links;
}

std::vector<QWidget*> Links(const std::vector<Link>& links) {
  std::vector<QWidget*> buttons;
  for (const Link& link : links) buttons.push_back(link.Button);
  return buttons;
}

}  // namespace vantrel::gui::screens
