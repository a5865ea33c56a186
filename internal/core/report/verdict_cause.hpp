// The cause a failing report's verdict names, and the text shaping the
// verdict's sentences share.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "internal/core/report/report.hpp"

namespace vantrel::core::report::verdict {

// A text given a final full stop when it lacks one.
std::string period(std::string text);
// A first lower-case ASCII letter made upper-case.
std::string capitalised(std::string text);
std::string sentence(std::string text);

struct Cause {
  std::string text;
  layer::ID layer;
};

// The cause of a report with at least one FAIL row, chosen by the layers'
// precedence; none when the deciding row has nothing to say.
std::optional<Cause> causeOf(std::span<const LayerResult> rows);

// The platform store's own "no verdict" summary, for a report without
// failures: the first such trust-store finding of any row.
std::optional<Cause> platformStoreUndetermined(std::span<const LayerResult> rows);

}  // namespace vantrel::core::report::verdict
