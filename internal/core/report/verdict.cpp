/*
 * Reduces the layer rows to a status, a sentence with its layer, and an exit code. Assess tallies
 * the rows once; the sentence and the exit code are taken from that tally, while worstOf reads the
 * rows again. With failures the sentence opens with the cause from verdict::causeOf, without them
 * with what passedBut finds, and tail adds the counts that the opening leaves out.
 */
#include "internal/core/report/verdict.hpp"

#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "internal/core/report/verdict_cause.hpp"

namespace vantrel::core::report {
namespace {

using status::Reason;
using status::Status;
using verdict::Cause;

// Rows per status, counted by their text: a word outside the four counts
// among the rows only.
struct Counts {
  std::map<std::string, int> byStatus;
  int rows = 0;

  explicit Counts(std::span<const LayerResult> all) : rows(static_cast<int>(all.size())) {
    for (const LayerResult& row : all) ++byStatus[row.Status.String()];
  }
  // Looks up with find, so a status that no row has gives 0.
  int of(const Status& s) const {
    const auto it = byStatus.find(s.String());
    return it == byStatus.end() ? 0 : it->second;
  }
};

// No rows count as Unknown, and so does a status outside the vocabulary, so Worst is given valid
// statuses and at least one.
Status worstOf(std::span<const LayerResult> rows) {
  if (rows.empty()) return Status::Unknown;
  std::vector<Status> statuses;
  for (const LayerResult& row : rows) statuses.push_back(row.Status.Valid() ? row.Status : Status::Unknown);
  return status::Worst(statuses);
}

// The order is the rule: one Fail beside five Unknown rows is still Diagnosis. Warnings do not
// affect the code.
exitcode::Code codeFor(const Counts& counts) {
  if (counts.of(Status::Fail) > 0) return exitcode::Code::Diagnosis;
  if (counts.rows == 0 || counts.of(Status::Unknown) > 0) return exitcode::Code::Inconclusive;
  return exitcode::Code::OK;
}

// Each part starts with a space because it is appended to a finished sentence. A single failure is
// left out, since the cause already tells it: two failures and one warning in six rows give "
// Failures in 2 of 6 diagnostic layers. Warnings in 1 of 6 diagnostic layers."
std::string tail(const Counts& counts, bool failuresCounted) {
  std::string text;
  if (failuresCounted && counts.of(Status::Fail) > 1) {
    text += fmt::format(" Failures in {} of {} diagnostic layers.", counts.of(Status::Fail), counts.rows);
  }
  if (counts.of(Status::Warn) > 0) {
    text += fmt::format(" Warnings in {} of {} diagnostic layers.", counts.of(Status::Warn), counts.rows);
  }
  if (counts.of(Status::Unknown) > 0) {
    text += fmt::format(" {} of {} diagnostic layers could not be assessed.", counts.of(Status::Unknown), counts.rows);
  }
  return text;
}

// The first unassessed row of `id` with `reason` and something to say.
std::optional<Cause> unknownRow(std::span<const LayerResult> rows, const layer::ID& id, const Reason& reason) {
  for (const LayerResult& row : rows) {
    if (row.ID == id && row.Status == Status::Unknown && row.Reason == reason && !row.Detail.empty()) {
      return Cause{row.Detail, id};
    }
  }
  return std::nullopt;
}

// What stood in the way of a report without failures, if anything did.
std::optional<Cause> passedBut(std::span<const LayerResult> rows) {
  // The first match wins, so a demand for credentials at L2 is named before any trouble at L4. A
  // row without detail is passed over.
  if (auto c = unknownRow(rows, layer::ID::L2, Reason::CredentialsRequired)) return c;  // credentialsDemand
  if (auto c = unknownRow(rows, layer::ID::L4, Reason::Undetermined)) return c;
  if (auto c = unknownRow(rows, layer::ID::L4, Reason::TransportError)) return c;
  return verdict::platformStoreUndetermined(rows);
}

Cause sentenceFor(std::span<const LayerResult> rows, const Counts& counts) {
  // Must come first: with all rows unknown, the later branches would claim that everything
  // assessed passed.
  if (counts.rows == 0 || counts.of(Status::Unknown) == counts.rows) return {"Nothing could be assessed yet.", {}};
  if (counts.of(Status::Fail) > 0) {
    if (auto cause = verdict::causeOf(rows)) return {cause->text + tail(counts, true), cause->layer};
    // Without a cause the count is the opening, even for one failure, so tail must not repeat it.
    return {fmt::format("Failures in {} of {} diagnostic layers.", counts.of(Status::Fail), counts.rows) +
                tail(counts, false),
            {}};
  }
  if (auto but = passedBut(rows)) {
    // The text follows a comma and therefore keeps its lower-case first letter.
    return {"Everything assessed passed, but " + verdict::period(but->text) + tail(counts, false), but->layer};
  }
  if (counts.of(Status::Warn) == 0 && counts.of(Status::Unknown) == 0) {
    return {"Everything that mattered was assessed and passed.", {}};
  }
  return {"Everything assessed passed." + tail(counts, false), {}};
}

}  // namespace

Verdict Assess(std::span<const LayerResult> rows) {
  const Counts counts(rows);
  Cause said = sentenceFor(rows, counts);
  return Verdict{worstOf(rows), std::move(said.text), std::move(said.layer), codeFor(counts)};
}

}  // namespace vantrel::core::report
