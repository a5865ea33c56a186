// The findings under one layer row of the console form.
#pragma once

#include <string>

#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::render {

// Nothing for an absent list, "nothing was found" for an empty one; else the
// rows, each with its chain, fix, authority, caveats and asked names, then
// the names of the variables nothing set.
void WriteLayerFindings(std::string& out, const core::report::OptionalList<core::report::Finding>& findings);

}  // namespace vantrel::adapter::render
