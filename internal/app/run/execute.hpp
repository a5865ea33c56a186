// The run: walks the layers in their fixed order under a run budget and a
// per-layer deadline, and turns their answers into one masked report with a
// verdict.
#pragma once

#include <string>
#include <vector>

#include "internal/app/run/answer.hpp"
#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/redact/redaction.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::app::run {

struct Options {
  core::report::Tool Tool{};
  std::string Target{};  // already masked by the caller
  core::report::Platform Platform{};
  core::report::PrivilegeLevel Privilege{};
  // Masks the report; the run's own credentials-only one when absent. It
  // issues pseudonyms as it masks, so it is the caller's for this run only.
  core::redact::Redaction* Redaction = nullptr;
  base::Duration Budget{0};       // 0 or less: the run has no budget
  base::Duration LayerBudget{0};  // 0 or less: no per-layer limit
  base::Clock Now{};              // required
  run::Layers Layers{};           // from Wire
  std::vector<core::report::Note> Notes{};  // the notes the report starts with
};

// The report of one walk over L0 to L5. Fails only without a clock, for a
// declared layer without a row, and with the context's own error once the
// run context has ended; no report may be shown then.
base::Result<core::report::Report> Execute(const base::Context& ctx, const Options& options);

}  // namespace vantrel::app::run
