// A diagnosis from the target to the exit code.
#pragma once

#include <expected>
#include <string>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/front.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/app/run/wire.hpp"
#include "internal/base/context.hpp"
#include "internal/core/exitcode/exitcode.hpp"
#include "internal/core/redact/redaction.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::app::cli {

core::exitcode::Code Diagnose(const base::Context& ctx, const Options& options,
                              const Environment& env);

// The shown target and whether masking took anything out of it.
struct ShownTarget {
  std::string text;
  bool reduced = false;
};

// Runs the layers under the switches' budgets and gives a report that
// passed its own checks. An interrupted run is fault 130.
std::expected<core::report::Report, Fault> Walk(const base::Context& ctx, const Options& options,
                                                const ShownTarget& shown,
                                                core::redact::Redaction& redaction,
                                                const Environment& env, const Listing& listing,
                                                const run::Wiring& wiring);

}  // namespace vantrel::app::cli
