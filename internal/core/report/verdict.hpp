// The verdict of a report, worked out from its layer rows alone: the worst
// status, one sentence naming the most telling cause, the layer that cause
// comes from, and the exit code.
#pragma once

#include <span>

#include "internal/core/report/report.hpp"

namespace vantrel::core::report {

// Never fails: any rows, even none, give a complete verdict with a sentence.
Verdict Assess(std::span<const LayerResult> rows);

}  // namespace vantrel::core::report
