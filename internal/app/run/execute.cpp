#include "internal/app/run/execute.hpp"

#include <fmt/format.h>

#include "internal/app/run/walk.hpp"
#include "internal/core/report/verdict.hpp"
#include "internal/core/report/mask.hpp"

namespace vantrel::app::run {

namespace {

using core::layer::ID;
using core::report::LayerResult;
using core::report::Note;
using core::status::Reason;

// What is left of the run budget; nullopt when the run has none.
std::optional<base::Duration> remaining(const Options& o, const base::Instant& start) {
  if (o.Budget <= base::Duration::zero()) return std::nullopt;
  return o.Budget - o.Now().Sub(start);
}

// The note after a layer that ran out of its own time partway through.
Note cutShort(const ID& id) {
  return Note{core::report::NoteKind::Skipped, id, "", Reason::SkippedBudget,
              "this layer ran out of its own time budget partway through and did not finish "
              "asking, so what it reports is what it managed rather than what there is"};
}

struct Walked {
  std::vector<LayerResult> rows;
  std::vector<Note> notes;
  bool budgetExceeded = false;
};

core::report::Report assemble(const Options& o, const base::Instant& start,
                              const core::redact::Redaction& redaction, Walked walked) {
  core::report::Report r;
  r.Tool = o.Tool;
  r.Run.StartedAt = start;
  r.Run.Duration = o.Now().Sub(start);
  r.Run.Target = o.Target;
  r.Run.PrivilegeLevel = o.Privilege;
  r.Run.Platform = o.Platform;
  r.Run.Redacted = redaction.MasksNames();
  r.Run.BudgetExceeded = walked.budgetExceeded;
  r.Verdict = core::report::Assess(walked.rows);
  r.Layers = std::move(walked.rows);
  r.Notes = std::move(walked.notes);
  return r;
}

}  // namespace

base::Result<core::report::Report> Execute(const base::Context& ctx, const Options& o) {
  if (!o.Now) return base::Fail(base::Error::New("no clock was supplied to the run"));
  core::redact::Redaction own = core::redact::New(core::redact::Mode::kCredentials, {});
  core::redact::Redaction& redaction = o.Redaction ? *o.Redaction : own;
  const base::Instant start = o.Now();

  Walked walked{{}, o.Notes, false};
  walked.rows.reserve(core::layer::All().size());
  for (const ID& id : core::layer::All()) {
    auto layer = o.Layers.find(id);
    if (layer == o.Layers.end() || !layer->second) {
      return base::Fail(base::Errorf("layer {} has no function - every declared layer needs a row", id));
    }
    if (ctx.Done()) return base::Fail(ctx.Err());
    std::optional<base::Duration> left = remaining(o, start);
    Step step;
    if (left && *left <= base::Duration::zero()) {
      step = budgetSkip(id);
      walked.budgetExceeded = true;
    } else {
      step = walkOne(ctx, id, layer->second, effectiveLimit(left, o.LayerBudget));
      if (step.row.Reason == Reason::SkippedBudget) step.note = cutShort(id);
    }
    if (step.note) walked.notes.push_back(std::move(*step.note));
    walked.rows.push_back(std::move(step.row));
  }
  core::report::Mask(redaction, walked.rows, walked.notes);
  return assemble(o, start, redaction, std::move(walked));
}

}  // namespace vantrel::app::run
