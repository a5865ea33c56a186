/*
 * Turns the tallies and findings of a finished walk into the layer's status, reason and detail
 * sentence. VerdictFor condenses them into Counts and goes through an ordered series of cases in
 * which the first match wins, with helpers wording the details. The order carries the rules: a run
 * cut short may not pass a negative verdict on the name, and a resolver that failed is kept apart
 * from one that answered. The tallies are only read here, so the counting and the comparison of
 * views must be done beforehand.
 */
#include <fmt/format.h>

#include "internal/core/resolve/walk.hpp"
#include "internal/core/status/not_finished.hpp"

namespace vantrel::core::resolve {
namespace {

using report::Divergence;
using report::NoAnswer;
using status::Reason;
using status::Status;

// What the grade works from, beside the tallies.
struct Counts {
  // Direct replies that speak about the name, plus 1 when the system view answered.
  int answered = 0;
  int refused = 0;
  int notAsked = 0;
  bool found = false;
  bool saidSo = false;  // some view said the name has no address
};

bool NameWasNotFound(const Tallies& t) {
  return t.divergence == Divergence::AgreeNone || t.divergence == Divergence::NeitherAnswered;
}

// The run gave a verdict about the name only if nobody found an address and
// somebody said so.
bool AVerdictAboutTheName(const Tallies& t, const Counts& c) {
  // An empty divergence means the two views were not compared, so the second half decides from the
  // counts: one NXDOMAIN and no address anywhere is already a verdict.
  return NameWasNotFound(t) || (t.divergence.Empty() && !c.found && c.answered >= 1);
}

std::string DivergenceDetail(const Input& in, const Tallies& t) {
  return fmt::format("{}, comparing what {} resolver(s) told us against what this system resolves the name to",
                     t.divergence.Meaning(), in.Resolvers.size());
}

std::string OneLensDetail(const Input& in) {
  // With no resolver listed the single view was the platform's; otherwise it was this program's
  // own queries.
  if (in.Resolvers.empty()) {
    return "the only view available is the platform's own, because this machine lists no resolver for this "
           "program to ask, and it resolved this name to no address at all";
  }
  return fmt::format(
      "the only view available is this program's own queries to {} resolver(s), because the platform's resolver "
      "was not there to ask, and it resolved this name to no address at all",
      in.Resolvers.size());
}

std::string NotFinishedDetail(const Tallies& t, const Counts& c) {
  return status::NotFinishedDetail({.found = "no address came back for this name",
                                    .doing = "looking",
                                    .skipped = "queries were never asked",
                                    .refused = "queries never went out",
                                    .about = "the name"},
                                   c.notAsked, c.refused, t.total);
}

std::string NothingAnsweredDetail(const Tallies& t, const Counts& c) {
  const std::string none =
      "no resolver answered, and with only our own view there is no way to tell a name that does not resolve from "
      "one this view cannot see";
  if (c.notAsked == 0) return none;
  return fmt::format("{}. {} of {} queries were not asked, because this layer ran out of its budget first", none,
                     c.notAsked, t.total);
}

std::string AnsweredDetail(const Input& in, const Tallies& t, const Counts& c) {
  std::string out = in.Resolvers.empty()
                        ? "this machine lists no resolver of its own to ask"
                        : fmt::format("asked {} resolver(s) for {} record type(s) and got {} answer(s)",
                                      in.Resolvers.size(), dnsmsg::AllTypes().size(), t.direct);
  if (c.notAsked > 0) out += fmt::format(", and {} query(ies) were not asked within the budget", c.notAsked);
  if (!t.systemAsked) {
    out += ", with our own view only";
  } else {
    out += t.systemAnswered ? ", and the system view answered" : ", and the system view did not answer";
  }
  if (!t.divergence.Empty()) out += ", and " + t.divergence.Meaning();
  if (t.truncated > 0) {
    out += fmt::format(", and {} answer(s) did not fit, so the two views were not compared", t.truncated);
  }
  return out;
}

// The resolvers failed rather than answered, and no view said anything about
// the name: the failure is the finding, never a verdict on the name.
std::string FailedDetail(const Tallies& t) {
  std::vector<std::string> codes;
  // Codes keep their order of first appearance, so SERVFAIL followed by REFUSED reads "SERVFAIL or
  // REFUSED".
  for (const auto& [code, count] : t.failed) codes.push_back(code);
  return fmt::format(
      "no view found an address for this name, and no resolver said whether it has one: {} of {} queries were "
      "answered {}, which is a resolver failing rather than an answer about the name",
      t.Failed(), t.total, fmt::join(codes, " or "));
}

Reason ReasonForNothingAnswered(const Tallies& t) {
  // The order of these tests is the ranking, whatever the counts: one timeout beside five
  // transport errors gives Timeout. Refusals by rule have no test of their own and end as
  // ProbeError.
  if (t.Seen(NoAnswer::Timeout) > 0) return Reason::Timeout;
  if (t.Seen(NoAnswer::NotAsked) > 0) return Reason::SkippedBudget;
  if (t.Seen(NoAnswer::UnreadableAnswer) > 0) return Reason::UnrecognizedOutput;
  if (t.Seen(NoAnswer::TransportError) > 0) return Reason::TransportError;
  return Reason::ProbeError;
}

}  // namespace

Result VerdictFor(const Input& in, const Tallies& t, std::vector<report::Finding> findings) {
  const Counts c{.answered = t.direct + (t.systemAnswered ? 1 : 0),
                 .refused = t.Seen(NoAnswer::RefusedByRule),
                 .notAsked = t.Seen(NoAnswer::NotAsked),
                 .found = !UnionOf(findings).empty(),
                 .saidSo = t.directSaidSo || t.systemAnswered};
  // Moves findings and detail into the result, so it may run only once per call; each use is
  // therefore a return. Addresses and System stay absent in what it builds.
  auto graded = [&](Status s, Reason r, std::string detail) {
    return Result{s, std::move(r), std::move(detail), std::move(findings), std::nullopt};
  };
  // Comes before the Fail cases, since an unasked query might have found an address. With 8
  // queries, 4 answered NXDOMAIN and 4 not asked, the grade is Unknown with SkippedBudget, not
  // Fail. If the rest were refused by rule instead, the reason is ProbeError.
  if (AVerdictAboutTheName(t, c) && c.refused + c.notAsked > 0) {
    return graded(Status::Unknown, status::ReasonForNothingAttempted(c.notAsked), NotFinishedDetail(t, c));
  }
  if (t.divergence == Divergence::Disjoint) return graded(Status::Warn, {}, DivergenceDetail(in, t));
  if (t.divergence == Divergence::AgreeNone) return graded(Status::Fail, {}, DivergenceDetail(in, t));
  // Nobody found an address and nobody denied there is one. NODATA for one type beside a timeout
  // for the other lands here and gives Unknown with Timeout, while any failure code such as
  // SERVFAIL makes it Fail. A truncated reply keeps the run out of this case, as its list may be
  // short.
  if (!c.found && !c.saidSo && t.truncated == 0) {
    if (!t.failed.empty()) return graded(Status::Fail, {}, FailedDetail(t));
    return graded(Status::Unknown, ReasonForNothingAnswered(t),
                  t.divergence.Empty() ? NothingAnsweredDetail(t, c) : DivergenceDetail(in, t));
  }
  // Some view must have said the name has no address, because the case above has taken the runs
  // where none did.
  if (t.divergence.Empty() && t.truncated == 0 && !c.found) return graded(Status::Fail, {}, OneLensDetail(in));
  // Divergences that get this far do not lower the grade; AnsweredDetail only mentions them.
  if (c.answered >= 1) return graded(Status::Pass, {}, AnsweredDetail(in, t, c));
  return graded(Status::Unknown, ReasonForNothingAnswered(t), NothingAnsweredDetail(t, c));
}

}  // namespace vantrel::core::resolve
