/*
 * Calls layers and turns their answers into report rows. walkOne runs a layer under a limit of the
 * kind effectiveLimit yields and hands the answer to resultOf, which checks it against the
 * contract before using a field. A row gets a note when its answer broke the contract or when
 * budgetSkip made it.
 */
#include "internal/app/run/walk.hpp"

#include <fmt/format.h>

#include "internal/app/run/contract.hpp"

namespace vantrel::app::run {

namespace {

using core::report::Note;
using core::report::NoteKind;
using core::status::Reason;
using core::status::Status;

Note degradedNote(const core::layer::ID& id, const std::string& breach) {
  return Note{NoteKind::Degraded, id, "", Reason::ProbeError,
              fmt::format("layer {} {} - it was recorded as unknown rather than ending the run", id,
                          breach)};
}

}  // namespace

Step resultOf(const core::layer::ID& id, const Answer& a) {
  std::string breach = contractBreach(a);
  if (!breach.empty()) {
    return Step{{id, Status::Unknown, Reason::ProbeError,
                 "the layer broke its own contract, so nothing it reported was used", std::nullopt},
                degradedNote(id, breach)};
  }
  return Step{{id, a.Status, a.Reason, a.Detail, a.Findings}, std::nullopt};
}

base::Duration effectiveLimit(std::optional<base::Duration> remaining, base::Duration layerBudget) {
  base::Duration limit = layerBudget;
  // A layer budget of zero or less sets no bound of its own: budget 0 with 3s left gives 3s, 5s
  // with 3s left gives 3s, 2s with 3s left stays 2s.
  if (remaining && (layerBudget <= base::Duration::zero() || *remaining < layerBudget)) {
    limit = *remaining;
  }
  return limit;
}

Step walkOne(const base::Context& ctx, const core::layer::ID& id, const Layer& layer,
             base::Duration limit) {
  if (limit <= base::Duration::zero()) return resultOf(id, layer(ctx));
  Answer answer;
  {
    // The scope closes before the answer is judged, so the answer is declared outside it.
    base::CancelScope scope = base::WithTimeout(ctx, limit);
    answer = layer(scope.ctx());
  }
  return resultOf(id, answer);
}

Step budgetSkip(const core::layer::ID& id) {
  return Step{{id, Status::Unknown, Reason::SkippedBudget,
               "the run was out of time before this layer started", std::nullopt},
              Note{NoteKind::Skipped, id, "", Reason::SkippedBudget,
                   "the run exceeded its overall time budget and did not walk this layer"}};
}

}  // namespace vantrel::app::run
