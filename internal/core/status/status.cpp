/*
 * Ranks statuses and holds the wording of the reasons, both from constant tables. A status word
 * finds its rank through lookup alone, so Valid, Severity and Worst agree on which words exist.
 * They differ on a stray word: Valid returns false, while Severity throws, and Worst lets that
 * exception through.
 */
#include "internal/core/status/status.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "internal/base/internal_failure.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::core::status {
namespace {

struct severityEntry {
  std::string_view word;
  int severity;
};

// A lower number is worse. All() keeps its own list of the same words, so a new status has to be
// added in both places.
constexpr std::array<severityEntry, 4> severity{{
    {"FAIL", 1},
    {"WARN", 2},
    {"UNKNOWN", 3},
    {"PASS", 4},
}};

// The match is exact, case included: "Pass" gives nullptr. A hit points into the constant table
// and stays valid.
const severityEntry* lookup(const Status& s) {
  for (const severityEntry& e : severity) {
    if (e.word == s.String()) return &e;
  }
  return nullptr;
}

// The size is spelled out, so an eleventh row does not compile until it is raised.
constexpr std::array<base::WordEntry, 10> reasonDescriptions{{
    {"unrecognized_output", "the probe produced output vantrel does not recognize"},
    {"timeout", "the probe did not finish within its time limit"},
    {"access_denied", "vantrel was not allowed to read this"},
    {"probe_error", "the probe itself failed to run"},
    {"skipped_budget", "skipped because the run exceeded its overall time budget"},
    {"nothing_to_check", "this layer ran and there was nothing on this machine for it to look at"},
    {"transport_error", "every attempt to ask failed on the wire rather than inside vantrel"},
    {"undetermined", "this layer asked, and what came back does not settle the question"},
    {"limit_exceeded", "a ceiling vantrel sets stopped this before it produced an answer"},
    {"credentials_required",
     "the proxy this URL goes through demands credentials, and this run has none to offer"},
}};

}  // namespace

int Status::Severity() const {
  const severityEntry* e = lookup(*this);
  if (e == nullptr) {
    throw base::InternalFailure(
        fmt::format("status: severity requested for unknown status {}", base::Quote(String())));
  }
  return e->severity;
}

bool Status::Valid() const { return lookup(*this) != nullptr; }

bool Status::RequiresReason() const { return *this == Unknown; }

bool Status::RequiresDetail() const { return *this != Pass; }

const std::vector<Status>& All() {
  static const std::vector<Status> all{Status::Fail, Status::Warn, Status::Unknown, Status::Pass};
  return all;
}

Status Worst(std::span<const Status> statuses) {
  // Starting from PASS, the mildest rank, gives an empty list its result.
  Status worst = Status::Pass;
  int worstSeverity = worst.Severity();
  for (const Status& s : statuses) {
    int sev = s.Severity();
    // The strict comparison keeps the earlier status on a tie. For PASS, UNKNOWN, PASS the rank
    // goes from 4 to 3, and the last 4 does not replace it.
    if (sev < worstSeverity) {
      worst = s;
      worstSeverity = sev;
    }
  }
  return worst;
}

std::span<const base::WordEntry> Reason::Registry() { return reasonDescriptions; }

Reason ReasonForNothingAttempted(int skippedForTime) {
  // Zero and negative counts both mean that time was not the cause.
  return skippedForTime > 0 ? Reason::SkippedBudget : Reason::ProbeError;
}

}  // namespace vantrel::core::status
