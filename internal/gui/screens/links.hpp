// The header's links: the program's source page and the maker's support
// page. Their addresses are build settings; a link whose address is empty
// is left out rather than pointing at a page that does not exist.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "internal/gui/parts/button.hpp"

namespace vantrel::gui::screens {

struct Link {
  parts::Button* Button = nullptr;
  std::string Address;
};

// A new Link list, one per link this build has, in header order; the
// buttons have no tap action yet.
std::vector<Link> NewLinks();
// Their buttons, as the header's trailing objects.
std::vector<QWidget*> Links(const std::vector<Link>& links);

}  // namespace vantrel::gui::screens
