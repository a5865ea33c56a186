// One step of the walk: a layer's answer turned into its report row, with
// the note the run adds about it.
#pragma once

#include <optional>

#include "internal/app/run/answer.hpp"
#include "internal/base/duration.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::app::run {

struct Step {
  core::report::LayerResult row;
  std::optional<core::report::Note> note;
};

// The row of an answer; an answer that breaks its contract becomes an
// UNKNOWN row with a degraded note, and none of it is used.
Step resultOf(const core::layer::ID& id, const Answer& answer);

// The deadline a layer gets: the smaller of the layer budget and what is left
// of the run budget (nullopt: no run budget); 0 means none at all.
base::Duration effectiveLimit(std::optional<base::Duration> remaining, base::Duration layerBudget);

// Calls the layer under `limit` (see effectiveLimit), measured on the steady
// clock from now; the layer decides for itself what to do when it comes.
Step walkOne(const base::Context& ctx, const core::layer::ID& id, const Layer& layer,
             base::Duration limit);

// The row and note of a layer the run budget did not reach.
Step budgetSkip(const core::layer::ID& id);

}  // namespace vantrel::app::run
