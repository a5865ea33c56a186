/*
 * Checks whether a finding contradicts itself or leaves out what it must say, and returns the
 * first broken rule as a clause. Finding::Breach starts with the envelope: kind, summary, source,
 * and a single body that fits the kind. Only then does the body go to the breach overload for its
 * type. The order of the checks matters, because later ones and their messages rely on what
 * earlier ones have ruled out, and it decides which clause a finding with several faults gets.
 */
#include "internal/core/report/contract.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::core::report {
namespace {

using BodyTest = bool (*)(const Finding&);

// Which body field belongs to each kind.
const std::map<std::string, BodyTest>& findingBodies() {
  // Built on the first call and then shared. The key is the kind's string, so a kind added to the
  // registry needs a row here as well, or envelopeBreach reports it as having no known body.
  static const std::map<std::string, BodyTest> table{
      {FindingKind::EnvironmentVariable.String(), [](const Finding& f) { return f.EnvironmentVariable.has_value(); }},
      {FindingKind::NameResolution.String(), [](const Finding& f) { return f.NameResolution.has_value(); }},
      {FindingKind::TCPConnect.String(), [](const Finding& f) { return f.TCPConnect.has_value(); }},
      {FindingKind::TLSHandshake.String(), [](const Finding& f) { return f.TLSHandshake.has_value(); }},
      {FindingKind::TrustStore.String(), [](const Finding& f) { return f.TrustStore.has_value(); }},
      {FindingKind::SigningAuthority.String(), [](const Finding& f) { return f.SigningAuthority.has_value(); }},
      {FindingKind::ProxyStack.String(), [](const Finding& f) { return f.ProxyStack.has_value(); }},
      {FindingKind::StackDivergence.String(), [](const Finding& f) { return f.StackDivergence.has_value(); }},
      {FindingKind::PACScript.String(), [](const Finding& f) { return f.PACScript.has_value(); }},
      {FindingKind::ProxyChallenge.String(), [](const Finding& f) { return f.ProxyChallenge.has_value(); }},
  };
  return table;
}

std::string envelopeBreach(const Finding& f) {
  if (!f.Kind.Valid()) {
    return fmt::format("carries the kind {}, which is outside the registry", base::Quote(f.Kind.String()));
  }
  if (f.Summary.empty()) {
    return "carries no summary, and the summary is the one line a surface can render without knowing the kind";
  }
  if (!f.Source.Valid()) {
    return fmt::format("carries the source {}, so it does not say how strongly it is known",
                       base::Quote(f.Source.String()));
  }
  const auto& bodies = findingBodies();
  // Walks all registered kinds rather than looking up only the finding's own, since that is how a
  // second body is noticed. With two faults, the kind that comes first in the registry decides the
  // clause: a missing body or a surplus one.
  for (const FindingKind& kind : AllFindingKinds()) {
    const auto entry = bodies.find(kind.String());
    if (entry == bodies.end()) {
      return fmt::format("is of a kind {} whose body nothing knows how to find", base::Quote(kind.String()));
    }
    const bool present = entry->second(f);
    if (kind == f.Kind && !present) {
      return fmt::format("says it is {} and carries no body of that kind", kind.String());
    }
    if (kind != f.Kind && present) {
      return fmt::format("says it is {} and carries a {} body as well", f.Kind.String(), kind.String());
    }
  }
  return {};
}

// Picks the body by presence, not by kind, which works because envelopeBreach has already shown
// that the only body present is the one the kind names. Two overloads need more than the body: a
// resolution is judged against the source, and a signing authority against the summary.
std::string bodyBreach(const Finding& f) {
  using contract::breach;
  if (f.EnvironmentVariable) return breach(*f.EnvironmentVariable);
  if (f.NameResolution) return breach(*f.NameResolution, f.Source);
  if (f.TCPConnect) return breach(*f.TCPConnect);
  if (f.TLSHandshake) return breach(*f.TLSHandshake);
  if (f.TrustStore) return breach(*f.TrustStore);
  if (f.SigningAuthority) return breach(*f.SigningAuthority, f.Summary);
  if (f.ProxyStack) return breach(*f.ProxyStack);
  if (f.StackDivergence) return breach(*f.StackDivergence);
  if (f.PACScript) return breach(*f.PACScript);
  if (f.ProxyChallenge) return breach(*f.ProxyChallenge);
  return {};
}

// Takes 64 bits, so a value such as 65537 is refused as it stands instead of being cut down to a
// valid port first.
bool ValidPort(std::int64_t port) { return port >= 1 && port <= 65535; }

}  // namespace

std::string Finding::Breach() const {
  std::string clause = envelopeBreach(*this);
  // The body is looked at only when the envelope holds, as bodyBreach would otherwise judge
  // whichever body it met first.
  return clause.empty() ? bodyBreach(*this) : clause;
}

namespace contract {

bool HasEmptyEntry(const OptionalList<std::string>& list) {
  // An absent list and an empty one both give false; callers that need entries must ask Filled or
  // Count separately.
  return list.has_value() && std::ranges::any_of(*list, [](const std::string& s) { return s.empty(); });
}

std::string breach(const EnvironmentVariable& v) {
  if (v.Name.empty()) {
    return "carries an environment variable with no name, which would render as a row with nothing in front of it";
  }
  // Only the unset case is restricted: a variable that is set to an empty value passes, since that
  // differs from not being set.
  if (!v.Set && !v.Value.empty()) return fmt::format("says {} is not set and carries a value for it anyway", v.Name);
  if (!v.Set && v.CarriedCredentials) {
    return fmt::format("says {} is not set and that masking took something out of it", v.Name);
  }
  return {};
}

namespace {

// The rules that only the direct view or only the system view can break.
std::string viewBreach(const NameResolution& r, const Source& source) {
  // Called once the view is known to be valid and the name filled in, so the messages can print
  // both without checking.
  const bool direct = r.View == ResolutionView::Direct;
  const bool system = r.View == ResolutionView::System;
  const std::string& name = r.Name;
  // Of the two views only the system one may carry a divergence, so a pair of answers reports it
  // in one place.
  if (direct && !r.Divergence.Empty()) {
    return fmt::format(
        "is a direct query for {} and carries the divergence {}, which describes the pair of views rather than "
        "this one answer",
        name, base::Quote(r.Divergence.String()));
  }
  if (system && !r.Resolver.empty()) {
    return fmt::format(
        "is the system view of {} and names {} as the resolver that answered, which this system does not report",
        name, r.Resolver);
  }
  if (system && !r.ResponseCode.empty()) {
    return fmt::format(
        "is the system view of {} and carries the response code {}, which the system resolver does not hand back",
        name, r.ResponseCode);
  }
  if (system && !r.QueryType.empty()) {
    return fmt::format("is the system view of {} and says it asked for {}, which that view does not split by", name,
                       r.QueryType);
  }
  // From here on the rules concern our own query, which must name its resolver and record type.
  if (!direct) return {};
  if (source == Source::Derived) {
    return fmt::format("is our own query for {} and says it was derived rather than observed", name);
  }
  if (r.Resolver.empty()) return fmt::format("is a direct query for {} and cannot say which resolver was asked", name);
  if (r.QueryType.empty()) {
    return fmt::format("is a direct query for {} and does not say which record type it asked for", name);
  }
  // This test and the next demand exactly one of response code and reason. A code of "NXDOMAIN"
  // without a reason passes; both together or neither is a breach.
  if (r.ResponseCode.empty() && r.NoAnswer.Empty()) {
    return fmt::format(
        "is a direct query for {} and says neither what the resolver answered nor why it did not, which is the one "
        "thing this view exists to establish",
        name);
  }
  if (!r.ResponseCode.empty() && !r.NoAnswer.Empty()) {
    return fmt::format("is a direct query for {} carrying the response code {} and also the reason {} for having none",
                       name, r.ResponseCode, base::Quote(r.NoAnswer.String()));
  }
  return {};
}

}  // namespace

std::string breach(const NameResolution& r, const Source& source) {
  const std::string& name = r.Name;
  if (name.empty()) {
    return "carries a resolution answer for no name, which would render as a row with nothing in front of it";
  }
  if (!r.View.Valid()) {
    return fmt::format("was seen through the view {}, so it does not say which of the two lenses it came from",
                       base::Quote(r.View.String()));
  }
  // Zero is allowed, as an answer may take less than a millisecond.
  if (r.DurationMS < 0) return fmt::format("says resolving {} took {} milliseconds", name, r.DurationMS);
  // An empty divergence is fine and means none was recorded; only a filled one has to be in the
  // closed list.
  if (!r.Divergence.Empty() && !r.Divergence.Valid()) {
    return fmt::format(
        "says the two views of {} diverge as {}, which is outside the closed list of classes this program names",
        name, base::Quote(r.Divergence.String()));
  }
  // Runs before the reason itself is checked, so a direct query with both a response code and an
  // unknown reason is reported for carrying the two together.
  if (std::string clause = viewBreach(r, source); !clause.empty()) return clause;
  if (!r.NoAnswer.Empty() && !r.NoAnswer.Valid()) {
    return fmt::format("says resolving {} produced no answer because {}, which is outside the closed list", name,
                       base::Quote(r.NoAnswer.String()));
  }
  // Holds for both views: a reason for having no answer rules out addresses. An empty list does
  // not count as addresses.
  if (!r.NoAnswer.Empty() && Filled(r.Addresses)) {
    return fmt::format("says resolving {} produced no answer ({}) and lists {} address(es) from it", name,
                       r.NoAnswer.String(), Count(r.Addresses));
  }
  // Can only concern the direct view, because viewBreach has refused any response code on the
  // system view. NXDOMAIN says the name does not exist, so addresses beside it contradict it;
  // other codes are not compared with the list.
  if (r.NoAnswer.Empty() && r.ResponseCode == "NXDOMAIN" && Filled(r.Addresses)) {
    return fmt::format("says {} does not exist and lists {} address(es) for it", name, Count(r.Addresses));
  }
  return {};
}

std::string breach(const TCPConnect& c) {
  if (c.Address.empty()) return "carries a connection attempt to no address at all";
  // Must come after the test for an empty address, which would otherwise be reported here as a
  // name.
  if (!base::ParseIP(c.Address)) {
    return fmt::format(
        "says it connected to {}, which is a name rather than an address - this layer connects to what the previous "
        "one resolved",
        base::Quote(c.Address));
  }
  if (!ValidPort(c.Port)) return fmt::format("carries port {}, which is not a port", c.Port);
  if (!c.Outcome.Valid()) {
    return fmt::format("carries the outcome {}, which is outside the closed list", base::Quote(c.Outcome.String()));
  }
  if (c.DurationMS < 0) return fmt::format("says connecting to {} took {} milliseconds", c.Address, c.DurationMS);
  // Negative times are gone by now, so this refuses any time above zero for an attempt that was
  // not made. A real attempt may still report 0.
  if (!c.Outcome.Reached() && c.DurationMS != 0) {
    return fmt::format("says {} was never actually tried ({}) and still reports {} milliseconds spent", c.Address,
                       c.Outcome.String(), c.DurationMS);
  }
  return {};
}

namespace {

std::string notCompletedBreach(const TLSHandshake& h) {
  // The reason comes first: without it the remaining fields are not examined at all.
  if (h.NotCompleted.empty()) {
    return "says no handshake completed and does not say why, and silence about a failure is forbidden";
  }
  if (!h.Version.empty() || h.CipherSuite != 0 || !h.ALPN.empty()) {
    return "says no handshake completed and still reports what was negotiated, which would be a measurement of "
           "something that did not happen";
  }
  if (Filled(h.Chain) || !h.LeafFingerprintSHA256.empty()) {
    return "says no handshake completed and still carries a certificate, which nothing could have presented";
  }
  if (h.ChainComplete) return "says no handshake completed and calls the chain complete, and there was no chain";
  // Here and below NameCovered is asked whether an answer was recorded, not what the answer is.
  if (h.NameCovered) {
    return "says no handshake completed and still says whether a certificate covers the name, and none arrived";
  }
  return {};
}

std::string presentedBreach(const TLSHandshake& h) {
  const bool chain = Filled(h.Chain);
  // This test and the next allow exactly one of the two: the row of the first address carries the
  // chain, and other rows carry a comparison with it.
  if (chain && h.MatchesFirstAddress) {
    return "carries the full chain and a comparison against the first address, and the row carrying the chain IS "
           "the first address";
  }
  if (!chain && !h.MatchesFirstAddress) {
    return "carries neither the chain nor a comparison against the one that does, so it says nothing about what "
           "this address presented";
  }
  // The leaf must be the first certificate. The caller has made sure the leaf fingerprint is not
  // empty, so a first certificate without a fingerprint fails here as a mismatch.
  if (chain && h.Chain->front().FingerprintSHA256 != h.LeafFingerprintSHA256) {
    return "reports a leaf fingerprint that is not the fingerprint of the first certificate in its own chain";
  }
  if (chain) {
    // Positions in the messages count from 0, the leaf. The issuer test can fail at any of them,
    // the fingerprint test only from position 1 on, as the leaf's has been compared above.
    for (std::size_t i = 0; i < h.Chain->size(); ++i) {
      const Certificate& c = (*h.Chain)[i];
      if (c.Issuer.empty()) {
        return fmt::format(
            "carries a certificate at position {} with no issuer at all, which RFC 5280 forbids - so nothing can say "
            "who signed it",
            i);
      }
      if (c.FingerprintSHA256.empty()) {
        return fmt::format(
            "carries a certificate at position {} with no fingerprint, and the fingerprint is the evidence a claim "
            "about interception has to travel with",
            i);
      }
    }
  }
  // Applies to rows with a chain and rows with a comparison alike.
  if (!h.NameCovered) return "presented a certificate and does not say whether it covers the name this run asked for";
  return {};
}

// Reached when the handshake completed but there is no leaf fingerprint. Anything that describes a
// certificate is then a contradiction, a chain included, even if its entries are complete.
std::string nothingPresentedBreach(const TLSHandshake& h) {
  if (Filled(h.Chain)) return "says nothing was presented and still carries a chain, so it contradicts itself about what arrived";
  if (h.MatchesFirstAddress) return "says nothing was presented and still compares what it presented against the first address";
  if (h.ChainComplete) return "says nothing was presented and calls the chain complete, and there was no chain";
  if (h.NameCovered) return "says nothing was presented and still says whether it covers the name";
  return {};
}

}  // namespace

std::string breach(const TLSHandshake& h) {
  if (h.Address.empty()) return "carries no address, and a row nobody can attribute is a row nobody can act on";
  if (!ValidPort(h.Port)) return fmt::format("reports port {}, which is not a port", h.Port);
  // Three cases follow: not completed, completed with nothing presented, and completed with a
  // certificate. An empty leaf fingerprint is what tells the last two apart, so a row that loses
  // it is judged by the stricter rules for nothing presented.
  if (!h.Completed) return notCompletedBreach(h);
  if (!h.NotCompleted.empty()) return "says the handshake completed and also says why it did not";
  return h.LeafFingerprintSHA256.empty() ? nothingPresentedBreach(h) : presentedBreach(h);
}

}  // namespace contract
}  // namespace vantrel::core::report
