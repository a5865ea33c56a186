// Pieces of the HTML page kept apart from the page itself.
#pragma once

#include <string>
#include <string_view>

#include "internal/core/report/report.hpp"

namespace vantrel::adapter::render {

// The page's whole style sheet, ending in a line feed.
extern const std::string_view kHtmlStyleSheet;

// One article per finding row, then one for the variables nothing set.
void WriteHtmlFindings(std::string& out, const std::vector<core::report::Finding>& findings);

}  // namespace vantrel::adapter::render
