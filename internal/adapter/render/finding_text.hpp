// What the text forms of a report (terminal, Markdown, HTML) say of a
// finding. Each returns raw text: callers pass it through Visible and their
// own escaping.
#pragma once

#include <string>
#include <vector>

#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::render {

// The one-line value of a finding; possibly empty.
std::string FindingValue(const core::report::Finding& f);

// A certificate's DNS names as one line, "none presented" for a leaf
// without any, empty for a CA without any.
std::string NamesLine(const core::report::Certificate& c);

// What a chain shows as a certificate's subject; never empty.
std::string SubjectLine(const core::report::Certificate& c);

// The caveats of a pac_script, proxy_stack or proxy_challenge body.
std::vector<std::string> CaveatsOf(const core::report::Finding& f);

// An unset variable that nothing set: it only adds its name to a not-set list.
bool SaysOnlyNotSet(const core::report::Finding& f);

struct NotSetSplit {
  std::vector<core::report::Finding> rows;
  std::vector<std::string> not_set;  // variable names, in order
};
NotSetSplit SplitNotSet(const std::vector<core::report::Finding>& findings);

}  // namespace vantrel::adapter::render
