#include "internal/core/resolve/walk.hpp"

namespace vantrel::core::resolve {
namespace {

using report::Divergence;
using report::NoAnswer;
using status::Reason;
using status::Status;

// What the grade works from, beside the tallies.
struct Counts {
  int answered = 0;
  int refused = 0;
  int notAsked = 0;
  bool found = false;
};

bool nameWasNotFound(const Tallies& t) {
  return t.divergence == Divergence::AgreeNone || t.divergence == Divergence::NeitherAnswered;
}

// The run gave a verdict about the name only if nobody found an address and
// somebody said so.
bool aVerdictAboutTheName(const Tallies& t, const Counts& c) {
  return nameWasNotFound(t) || (t.divergence.Empty() && !c.found && c.answered >= 1);
}

std::string divergenceDetail(const Input& in, const Tallies& t) {
  return fmt::format("{}, comparing what {} resolver(s) told us against what this system resolves the name to",
                     t.divergence.Meaning(), in.Resolvers.size());
}

std::string oneLensDetail(const Input& in) {
  if (in.Resolvers.empty()) {
    return "the only view available is the platform's own, because this machine lists no resolver for this "
           "program to ask, and it resolved this name to no address at all";
  }
  return fmt::format(
      "the only view available is this program's own queries to {} resolver(s), because the platform's resolver "
      "was not there to ask, and it resolved this name to no address at all",
      in.Resolvers.size());
}

std::string notFinishedDetail(const Tallies& t, const Counts& c) {
  std::string why;
  if (c.refused == 0) {
    why = fmt::format("{} of {} queries were never asked, because this layer ran out of its own time budget first",
                      c.notAsked, t.total);
  } else if (c.notAsked > 0) {
    why = fmt::format(
        "{} of {} queries were never asked because this layer ran out of its own time budget, and {} more were "
        "refused by this run's own rule about where it may connect",
        c.notAsked, t.total, c.refused);
  } else {
    why = fmt::format("{} of {} queries never went out, because this run's own rule about where it may connect "
                      "refused them",
                      c.refused, t.total);
  }
  return "no address came back for this name, and this layer did not finish looking: " + why +
         " - so this is a limit of this run rather than a finding about the name";
}

std::string nothingAnsweredDetail(const Tallies& t, const Counts& c) {
  const std::string none =
      "no resolver answered, and with only our own view there is no way to tell a name that does not resolve from "
      "one this view cannot see";
  if (c.notAsked == 0) return none;
  return fmt::format("{}. {} of {} queries were not asked, because this layer ran out of its budget first", none,
                     c.notAsked, t.total);
}

std::string answeredDetail(const Input& in, const Tallies& t, const Counts& c) {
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

Reason reasonForNothingAnswered(const Tallies& t) {
  if (t.Seen(NoAnswer::Timeout) > 0) return Reason::Timeout;
  if (t.Seen(NoAnswer::NotAsked) > 0) return Reason::SkippedBudget;
  if (t.Seen(NoAnswer::UnreadableAnswer) > 0) return Reason::UnrecognizedOutput;
  if (t.Seen(NoAnswer::TransportError) > 0) return Reason::TransportError;
  return Reason::ProbeError;
}

}  // namespace

Result verdictFor(const Input& in, const Tallies& t, std::vector<report::Finding> findings) {
  const Counts c{.answered = t.direct + (t.systemAnswered ? 1 : 0),
                 .refused = t.Seen(NoAnswer::RefusedByRule),
                 .notAsked = t.Seen(NoAnswer::NotAsked),
                 .found = !unionOf(findings).empty()};
  auto graded = [&](Status s, Reason r, std::string detail) {
    return Result{s, std::move(r), std::move(detail), std::move(findings), std::nullopt};
  };
  if (aVerdictAboutTheName(t, c) && c.refused + c.notAsked > 0) {
    return graded(Status::Unknown, status::ReasonForNothingAttempted(c.notAsked), notFinishedDetail(t, c));
  }
  if (t.divergence == Divergence::Disjoint) return graded(Status::Warn, {}, divergenceDetail(in, t));
  if (nameWasNotFound(t)) return graded(Status::Fail, {}, divergenceDetail(in, t));
  if (t.divergence.Empty() && t.truncated == 0 && !c.found && c.answered >= 1) {
    return graded(Status::Fail, {}, oneLensDetail(in));
  }
  if (c.answered >= 1) return graded(Status::Pass, {}, answeredDetail(in, t, c));
  return graded(Status::Unknown, reasonForNothingAnswered(t), nothingAnsweredDetail(t, c));
}

}  // namespace vantrel::core::resolve
