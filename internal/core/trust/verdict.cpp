/*
 * Turns the settled rows into the layer's status and wording. TallyOf reduces the rows to counts,
 * and Verdict derives the refusals from those counts and picks status, reason and detail.
 * SummaryOf and AnchorsOf word a single store and do not affect the status.
 */
#include <fmt/format.h>

#include "internal/core/trust/rows.hpp"

namespace vantrel::core::trust {

using status::Reason;
using status::Status;

Tally TallyOf(const std::vector<Row>& rows, int timedOut) {
  Tally t;
  t.timedOut = timedOut;
  for (const Row& r : rows) {
    ++t.asked;
    // Tests whether there is a verdict before reading it. A refusal raises neither counter and
    // shows up only as the remainder in Verdict.
    if (!r.store.TrustsPresentedChain) {
      ++t.unassessed;
    } else if (*r.store.TrustsPresentedChain) {
      ++t.trusting;
    }
  }
  return t;
}

std::string AnchorsOf(const report::TrustStore& s) {
  // With 140 anchors and 2 unreadable certificates the text names both numbers; with none
  // unreadable it is just "140 anchors".
  if (s.UnreadableCount == 0) return fmt::format("{} anchors", s.TrustAnchorCount);
  return fmt::format("{} anchors, and {} certificate(s) in the store {} could not read",
                     s.TrustAnchorCount, s.UnreadableCount, kCertificateLibrary);
}

std::string SummaryOf(const report::TrustStore& s) {
  if (!s.TrustsPresentedChain) {
    return fmt::format("{} {} could not be assessed: {}", s.Runtime, s.Instance, s.NotAssessed);
  }
  if (*s.TrustsPresentedChain) {
    return fmt::format("{} {} trusts the presented chain ({})", s.Runtime, s.Instance, AnchorsOf(s));
  }
  if (!s.RefusalDetail.empty()) {
    return fmt::format("{} {} does NOT trust the presented chain ({} anchors) - {}", s.Runtime,
                       s.Instance, s.TrustAnchorCount, s.RefusalDetail);
  }
  return fmt::format("{} {} does NOT trust the presented chain ({} anchors)", s.Runtime, s.Instance,
                     s.TrustAnchorCount);
}

// Every refusal counts against the chain whatever its class; every row
// without a verdict, unaskable ones included, counts as unassessed.
Result Verdict(const Tally& t, std::vector<report::Finding> findings) {
  // With 5 asked, 2 trusting and 1 unassessed, 2 refuse, which gives Fail and a detail naming both
  // the 2 and the 1.
  const int distrusting = t.asked - t.trusting - t.unassessed;
  // Must precede the comparison of asked with unassessed, which 0 and 0 would also satisfy.
  if (t.asked == 0) {
    return {Status::Unknown, Reason::NothingToCheck,
            "no runtime this program knows how to ask was found on this machine", std::nullopt};
  }
  Result r{Status::Fail, {}, "", std::move(findings)};
  if (distrusting > 0 && t.unassessed > 0) {
    r.Detail = fmt::format("{} of {} store(s) do not trust the presented chain, and {} could not be assessed",
                           distrusting, t.asked, t.unassessed);
  } else if (distrusting > 0) {
    r.Detail = fmt::format("{} of {} store(s) do not trust the presented chain", distrusting, t.asked);
  } else if (t.asked == t.unassessed) {
    r.Status = Status::Unknown;
    // One family that ran out of time is enough to give Timeout as the reason.
    r.Reason = t.timedOut > 0 ? Reason::Timeout : Reason::Undetermined;
    r.Detail = fmt::format("none of the {} store(s) found could be assessed", t.asked);
  } else if (t.unassessed == 0) {
    r.Status = Status::Pass;
    r.Detail = fmt::format("all {} store(s) found trust the presented chain", t.asked);
  } else {
    // Reached when nothing refuses, at least one store trusts and at least one is unassessed.
    r.Status = Status::Warn;
    r.Detail = fmt::format("{} of {} store(s) trust the presented chain, and {} could not be assessed",
                           t.trusting, t.asked, t.unassessed);
  }
  return r;
}

}  // namespace vantrel::core::trust
