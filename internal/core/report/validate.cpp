/*
 * Checks a finished report against the rules a reader relies on and returns the breaches joined in
 * one error. Validate passes a single Problems collector through the checks of tool, run, rows,
 * verdict and notes; each adds what it finds and lets the next one run, so one call can report
 * several faults. The verdict is not taken at its word: it is worked out again from the same rows
 * and compared field by field. Nothing in the report is changed.
 */
#include "internal/core/report/validate.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/core/report/verdict.hpp"

namespace vantrel::core::report {
namespace {

using status::Status;

// Collects problems in the order they are added, which is also the order they are joined in.
class Problems {
 public:
  template <class... Args>
  void add(fmt::format_string<Args...> f, Args&&... args) {
    list_.push_back(base::Errorf(f, std::forward<Args>(args)...));
  }
  // Moves the list out, so it belongs at the end, after the last add.
  base::Error joined() { return base::Error::Join(std::move(list_)); }

 private:
  std::vector<base::Error> list_;
};

void checkTool(const Tool& tool, Problems& p) {
  if (tool.Name.empty()) p.add("the report does not name the tool that produced it");
  if (tool.Version.empty()) {
    p.add("the report does not carry a tool version, so a reader could not tell which build produced it");
  }
}

void checkRun(const Run& run, Problems& p) {
  if (!run.PrivilegeLevel.Valid()) {
    p.add("privilege level {} is outside the declared set - comparing two reports needs it to mean something",
          base::Quote(run.PrivilegeLevel.String()));
  }
  if (run.Platform.OS.empty() || run.Platform.Arch.empty()) p.add("the report does not say which platform it was taken on");
  if (run.Target.empty()) p.add("the report does not say what it was pointed at");
  if (!run.Platform.Container.Valid()) {
    p.add("the container field holds {}, which is not one of the three declared values - it would render as null "
          "and read as an answer nobody gave",
          static_cast<int>(run.Platform.Container.Int()));
  }
  // A duration of exactly zero is accepted.
  if (run.Duration < base::Duration::zero()) {
    p.add("the run reports a negative duration of {}", base::DurationText(run.Duration));
  }
  if (run.StartedAt.IsZero()) {
    p.add("the report does not say when the run started, so it would carry a timestamp from the year one");
  }
}

// A reason belongs to UNKNOWN and to no other status. UNKNOWN without one falls in the first
// branch, and PASS with one in the last. The middle branch takes the two proper pairings, UNKNOWN
// with a reason and another status without; only the former has a reason to look up in the closed
// list.
void checkReason(const LayerResult& row, Problems& p) {
  const std::string& id = row.ID.String();
  if (row.Status == Status::Unknown && row.Reason.Empty()) {
    p.add("layer {} reports a problem without a reason, which is useless to the reader", id);
  } else if (row.Status == Status::Unknown || row.Reason.Empty()) {
    if (!row.Reason.Empty() && !row.Reason.Valid()) {
      p.add("layer {} carries the reason {}, which is outside the closed list", id, base::Quote(row.Reason.String()));
    }
  } else {
    p.add("layer {} reports {} and still carries the reason {}, which belongs to a layer that could not be assessed",
          id, row.Status.String(), base::Quote(row.Reason.String()));
  }
}

void checkRow(const LayerResult& row, Problems& p) {
  const std::string& id = row.ID.String();
  // An undeclared layer does not end the check, since the rules for status, reason and detail can
  // still be applied to the row.
  if (!row.ID.Valid()) p.add("layer row {} is not a declared layer", base::Quote(id));
  if (!row.Status.Valid()) {
    p.add("layer {} carries a status outside the vocabulary", id);
    // The rules below depend on the status, so with an invalid one they would only add misleading
    // problems. The row's findings go unchecked too.
    return;
  }
  checkReason(row, p);
  if (row.Status != Status::Pass && row.Detail.empty()) {
    p.add("layer {} reports a problem without a detail line saying what happened", id);
  }
  // Rows that produced nothing (not built, skipped, degraded) carry no list.
  if (!row.Findings) return;
  for (std::size_t j = 0; j < row.Findings->size(); ++j) {
    // Breach returns the end of a sentence, or an empty string when the finding keeps its rules.
    // The index j counts from 0.
    if (std::string clause = (*row.Findings)[j].Breach(); !clause.empty()) p.add("layer {} finding {} {}", id, j, clause);
  }
}

void checkRows(std::span<const LayerResult> rows, Problems& p) {
  const std::vector<layer::ID>& declared = layer::All();
  if (rows.size() != declared.size()) {
    p.add("the report has {} layer rows, there are {} declared layers - every layer needs a row even when it did "
          "nothing",
          rows.size(), declared.size());
    // The loop below indexes declared with the row's position, so it needs lists of equal length.
    // On a mismatch no single row is checked, but Validate still goes on to the verdict and the
    // notes.
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row in the wrong place is reported and then checked like the others.
    if (rows[i].ID != declared[i]) {
      p.add("layer row {} is {}, report order puts {} there", i, base::Quote(rows[i].ID.String()),
            base::Quote(declared[i].String()));
    }
    checkRow(rows[i], p);
  }
}

void checkVerdict(const Verdict& v, std::span<const LayerResult> rows, Problems& p) {
  if (v.Sentence.empty()) p.add("the report has no verdict sentence");
  if (!v.Status.Valid()) p.add("the verdict carries a status outside the vocabulary");
  if (!v.ExitCode.Valid()) p.add("the verdict carries exit code {}, which is not in the frozen table", v.ExitCode.Int());
  // Assess gets the rows as they stand, even when checkRows has found fault with them. One wrong
  // row can therefore bring further problems about the verdict.
  const Verdict expected = Assess(rows);
  if (v.Status != expected.Status) {
    p.add("the verdict says {} while the rows beneath it are worst {}", v.Status.String(), expected.Status.String());
  }
  if (v.ExitCode != expected.ExitCode) {
    p.add("the verdict carries exit code {} while the rows beneath it call for {}", v.ExitCode.Name(),
          expected.ExitCode.Name());
  }
  if (v.Sentence != expected.Sentence) {
    p.add("the verdict reads {} while the rows beneath it call for {}", base::Quote(v.Sentence),
          base::Quote(expected.Sentence));
  }
  if (v.Layer != expected.Layer) {
    p.add("the verdict points at layer {} while the rows beneath it call for {}", base::Quote(v.Layer.String()),
          base::Quote(expected.Layer.String()));
  }
  // The sentence is compared letter by letter, so a change to its wording elsewhere has to be made
  // here as well. The problem comes on top of the mismatch reported above, because claiming
  // success over worse rows deserves its own message.
  if (v.Sentence == "Everything that mattered was assessed and passed." && expected.Status != Status::Pass) {
    p.add("the verdict reads as complete success over rows that are worst {}", expected.Status.String());
  }
}

void checkNotes(std::span<const Note> notes, bool budgetExceeded, Problems& p) {
  bool skipped = false;
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const Note& n = notes[k];
    if (!n.Kind.Valid()) p.add("note {} has kind {}, which is outside the closed list", k, base::Quote(n.Kind.String()));
    if (n.Detail.empty()) p.add("note {} says something is missing and not what", k);
    // An empty layer is allowed, as the note is then about the whole run; an empty reason is
    // allowed as well.
    if (!n.Layer.Empty() && !n.Layer.Valid()) {
      p.add("note {} points at {}, which is not a declared layer", k, base::Quote(n.Layer.String()));
    }
    if (!n.Reason.Empty() && !n.Reason.Valid()) {
      p.add("note {} carries the reason {}, which is outside the closed list", k, base::Quote(n.Reason.String()));
    }
    // Once set, the flag stays set, so one Skipped note anywhere in the list is enough.
    skipped = skipped || n.Kind == NoteKind::Skipped;
  }
  // The rule runs one way: a Skipped note in a run that kept to its budget is no problem.
  if (budgetExceeded && !skipped) p.add("the run says it exceeded its budget and no note says what it dropped");
}

}  // namespace

base::Error Validate(const Report& report) {
  Problems p;
  checkTool(report.Tool, p);
  checkRun(report.Run, p);
  // The same rows go to checkRows and checkVerdict, so the verdict is measured against exactly the
  // rows that were checked.
  const std::span<const LayerResult> rows = Listed(report.Layers);
  checkRows(rows, p);
  checkVerdict(report.Verdict, rows, p);
  checkNotes(Listed(report.Notes), report.Run.BudgetExceeded, p);
  return p.joined();
}

}  // namespace vantrel::core::report
