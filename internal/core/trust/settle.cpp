/*
 * Gives each row that defers to another store a verdict of its own. SettleDeferred passes rows
 * without a deferral through and sends the others to Settle, which finds the named store with
 * TargetOf and picks one of the outcome builders below. Each builder takes its own copy of the
 * store, rewrites the verdict fields together and returns it with a summary. The order of the
 * checks in Settle decides which answer wins when the runtime and the store disagree.
 */
#include <fmt/format.h>

#include <optional>

#include "internal/core/trust/rows.hpp"

namespace vantrel::core::trust {
namespace {

using report::TrustFailure;
using report::TrustStore;

// An empty verdict equals neither true nor false, so a store without an answer never counts as
// having given one.
bool Answered(const TrustStore& s, bool v) { return s.TrustsPresentedChain == v; }

// The first row of its own (not deferring) that is the store named.
const TrustStore* TargetOf(const std::vector<Row>& rows, const report::StoreRef& ref) {
  for (const Row& r : rows) {
    // Rows that defer themselves are passed over, so a deferral is followed one step only and
    // cannot loop. The pointer returned lives no longer than the rows.
    if (!r.store.DefersTo && r.store.Runtime == ref.Runtime && r.store.Instance == ref.Instance) {
      return &r.store;
    }
  }
  return nullptr;
}

// A self-signed leaf names no place to check revocation at, and an anchor
// is never asked about it, so that refusal says nothing.
bool AnchorsAreNotAsked(const TrustStore& s, bool leafSignedItself) {
  return leafSignedItself && s.Refused() && s.TrustFailure == TrustFailure::NoRevocationInfo;
}

bool SchannelCurl(const TrustStore& s) { return s.Runtime == "curl" && s.Backend == "schannel"; }

// The summary is formatted before the store is moved from; the other order would read emptied
// strings.
Row RefusedByTheStore(TrustStore s, const TrustStore& target, const std::string& name) {
  s.TrustsPresentedChain = false;
  s.TrustFailure = target.TrustFailure;
  s.TrustAnchorCount = target.TrustAnchorCount;
  s.NotAssessed.clear();
  std::string summary = fmt::format(
      "{} {} does NOT trust the presented chain ({} anchors) - it judges by {}, which refuses it",
      s.Runtime, s.Instance, target.TrustAnchorCount, name);
  return {std::move(s), std::move(summary)};
}

// The store's path builds, and this runtime's own library refuses it.
Row RefusedByTheRules(TrustStore s, const TrustStore& target, const std::string& name, const std::string& why) {
  s.TrustsPresentedChain = false;
  s.TrustFailure = TrustFailure::Other;
  s.RefusalDetail = why;
  s.TrustAnchorCount = target.TrustAnchorCount;
  s.NotAssessed.clear();
  std::string summary = fmt::format(
      "{} {} does NOT trust the presented chain ({} anchors) - it judges by {}, and its own TLS library refuses the chain there: {}",
      s.Runtime, s.Instance, target.TrustAnchorCount, name, why);
  return {std::move(s), std::move(summary)};
}

std::string TolerationOf(const TrustStore& s) {
  if (SchannelCurl(s) && s.TrustFailure == TrustFailure::NoRevocationInfo) {
    return " - curl connects with --ssl-revoke-best-effort, which tolerates a certificate that names nowhere to check";
  }
  return "";
}

Row RefusedByTheRuntime(TrustStore s, const TrustStore* target) {
  // Only a store that reached a verdict lends its anchor count; otherwise the count is 0.
  s.TrustAnchorCount =
      target != nullptr && target->TrustsPresentedChain.has_value() ? target->TrustAnchorCount : 0;
  std::string summary = fmt::format("{} {} does NOT accept the presented chain - {}", s.Runtime,
                                    s.Instance, s.TrustFailure.Meaning()) +
                        TolerationOf(s);
  return {std::move(s), std::move(summary)};
}

// Clears verdict, failure and count together, so nothing from an earlier refusal survives beside
// the reason. The summary stays empty, which selects the ordinary one.
Row Unanswered(TrustStore s, std::string why) {
  s.TrustsPresentedChain.reset();
  s.TrustFailure = TrustFailure{};
  s.TrustAnchorCount = 0;
  s.NotAssessed = std::move(why);
  return {std::move(s), ""};
}

Row TrustedByTheStore(TrustStore s, const TrustStore& target, const std::string& name) {
  s.TrustsPresentedChain = true;
  s.TrustAnchorCount = target.TrustAnchorCount;
  // Has to be copied before AnchorsOf reads the row for the summary below.
  s.UnreadableCount = target.UnreadableCount;
  s.NotAssessed.clear();
  std::string summary =
      fmt::format("{} {} trusts the presented chain ({}) - it judges by {}", s.Runtime, s.Instance,
                  AnchorsOf(s), name);
  if (SchannelCurl(s)) {
    summary += ", and Schannel also checks revocation at the addresses the server's certificate names, which this run does not contact";
  }
  return {std::move(s), std::move(summary)};
}

Row Settle(TrustStore s, const std::vector<Row>& rows, bool leafSignedItself) {
  // Comes first because the later checks ask whether the row refused; once cleared, the verdict is
  // left to the store.
  if (AnchorsAreNotAsked(s, leafSignedItself)) {
    s.TrustsPresentedChain.reset();
    s.TrustFailure = TrustFailure{};
  }
  const TrustStore* target = TargetOf(rows, *s.DefersTo);
  const std::string name = s.DefersTo->Runtime + " " + s.DefersTo->Instance;
  // The store's key rules are its own library's: where the path builds,
  // this runtime's library answers for itself.
  const auto under = target != nullptr ? target->RefusedUnder.find(s.Runtime) : std::map<std::string, std::string>::const_iterator{};
  // A key for this runtime means its library weighed the chain: an empty text is acceptance, any
  // other text the reason for refusal. Without a target the iterator belongs to no map, so the
  // null test must come before the comparison.
  const bool weighed = target != nullptr && under != target->RefusedUnder.end();
  if (weighed && !under->second.empty()) return RefusedByTheRules(std::move(s), *target, name, under->second);
  if (weighed && s.Refused()) return RefusedByTheRuntime(std::move(s), target);
  if (weighed) return TrustedByTheStore(std::move(s), *target, name);
  // The store's refusal is reported ahead of the runtime's own, which is looked at only after
  // this.
  if (target != nullptr && Answered(*target, false)) return RefusedByTheStore(std::move(s), *target, name);
  if (s.Refused()) return RefusedByTheRuntime(std::move(s), target);
  if (target == nullptr) {
    return Unanswered(std::move(s), fmt::format("it judges by {}, and this run has no answer from that store", name));
  }
  if (!target->TrustsPresentedChain) {
    return Unanswered(std::move(s), fmt::format("it judges by {}, which could not be assessed", name));
  }
  // A refusing store and one without a verdict have both returned by now, so the target trusts the
  // chain.
  return TrustedByTheStore(std::move(s), *target, name);
}

}  // namespace

// Settles against the untouched input rather than the growing output, so row order does not affect
// what a deferring row is told. Only rows with DefersTo reach Settle, which dereferences it
// unchecked.
std::vector<Row> SettleDeferred(const std::vector<Row>& rows, bool leafSignedItself) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const Row& r : rows) {
    out.push_back(r.store.DefersTo ? Settle(r.store, rows, leafSignedItself) : r);
  }
  return out;
}

}  // namespace vantrel::core::trust
