/*
 * Picks the one failure that best explains a failing report and words it as a finished sentence.
 * causeOf tries the layers in a fixed precedence and hands the chosen detail either to directly,
 * which adds what is known about a proxy, or to the trust-store helpers, which read L5's findings
 * and, for a withheld issuer, L4's. An empty optional means there is nothing to say, and the
 * caller then falls back to plain counts. The helpers pass pointers into the caller's rows, so the
 * rows must outlive them.
 */
#include "internal/core/report/verdict_cause.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace vantrel::core::report::verdict {
namespace {

using status::Status;

const LayerResult* rowOf(std::span<const LayerResult> rows, const layer::ID& id) {
  const auto it = std::ranges::find_if(rows, [&](const LayerResult& r) { return r.ID == id; });
  return it == rows.end() ? nullptr : &*it;
}

// Null means either that the row is absent or that it did not fail; callers treat both alike.
const LayerResult* failing(std::span<const LayerResult> rows, const layer::ID& id) {
  const LayerResult* row = rowOf(rows, id);
  return row != nullptr && row->Status == Status::Fail ? row : nullptr;
}

// The first signing-authority finding of the row that has a body and a summary.
const Finding* signingAuthority(const LayerResult& row) {
  for (const Finding& f : Listed(row.Findings)) {
    if (f.Kind == FindingKind::SigningAuthority && f.SigningAuthority && !f.Summary.empty()) return &f;
  }
  return nullptr;
}

std::vector<const TrustStore*> trustStores(const LayerResult& row) {
  std::vector<const TrustStore*> stores;
  for (const Finding& f : Listed(row.Findings)) {
    if (f.Kind == FindingKind::TrustStore && f.TrustStore) stores.push_back(&*f.TrustStore);
  }
  return stores;
}

// The proxy question's answers, from the L2 row.
std::vector<const ProxyChallenge*> proxyChallenges(std::span<const LayerResult> rows) {
  std::vector<const ProxyChallenge*> asked;
  for (const LayerResult& row : rows) {
    if (row.ID != layer::ID::L2) continue;
    for (const Finding& f : Listed(row.Findings)) {
      if (f.Kind == FindingKind::ProxyChallenge && f.ProxyChallenge) asked.push_back(&*f.ProxyChallenge);
    }
  }
  return asked;
}

// The proxy L2 could not connect to, as L2 names it; L2 fails only for that,
// and such a proxy's answer begins with the connection's failure.
std::optional<std::string> unreachableProxy(std::span<const LayerResult> rows,
                                            const std::vector<const ProxyChallenge*>& challenges) {
  const LayerResult* l2 = failing(rows, layer::ID::L2);
  if (l2 == nullptr) return std::nullopt;
  for (const ProxyChallenge* c : challenges) {
    // Matches the opening words of the detail, so rewording that text where it is produced would
    // drop the proxy from the sentence. A proxy left out for another reason, such as being a SOCKS
    // proxy, does not match.
    if (!c->Asked && c->Detail.starts_with("this proxy could not be reached")) return c->Endpoint;
  }
  return std::nullopt;
}

// A proxy clause ends the sentence, so the detail's own full stop gives way to
// it and the sentence closes once. A program set to use the proxy goes
// through it only when the proxy answered; one L2 could not reach is named.
std::optional<Cause> directly(std::span<const LayerResult> rows, const std::string& text, const layer::ID& id) {
  if (text.empty()) return std::nullopt;
  const std::vector<const ProxyChallenge*> challenges = proxyChallenges(rows);
  // One proxy that answered is enough, and an unreachable one beside it is then not named.
  const bool reached = std::ranges::any_of(challenges, [](const ProxyChallenge* c) { return c->Asked; });
  const std::optional<std::string> unreachable = reached ? std::nullopt : unreachableProxy(rows, challenges);
  if (!reached && !unreachable) return Cause{sentence(text), id};
  // "every address refused." becomes "Every address refused" here, ready for the clause that
  // follows.
  std::string said = capitalised(text);
  if (said.ends_with('.')) said.pop_back();
  if (unreachable) {
    return Cause{fmt::format("{}, and the proxy it would go through, {}, could not be reached either.", said,
                             *unreachable),
                 id};
  }
  return Cause{said + ", but that was measured on the direct route, and a proxy applies to this URL - a program set "
                      "to use it goes through the proxy instead.",
               id};
}

// Runtimes with a store that refused for an unknown authority, each with how
// many of its stores did when not all of them did.
std::vector<std::string> runtimesWithout(const LayerResult& row) {
  struct Tally {
    std::string runtime;
    int stores = 0;
    int refusing = 0;
  };
  std::vector<Tally> tallies;
  for (const TrustStore* s : trustStores(row)) {
    if (s->Runtime.empty()) continue;
    // A linear search keeps the runtimes in the order in which their stores first appear, which is
    // the order the sentence lists them in.
    auto it = std::ranges::find(tallies, s->Runtime, &Tally::runtime);
    if (it == tallies.end()) it = tallies.insert(tallies.end(), Tally{s->Runtime});
    // Every store of the runtime counts here, including those that trust the chain or gave no
    // verdict; this is the total in "python (1 of 2)".
    ++it->stores;
    if (s->Refused() && s->TrustFailure == TrustFailure::UnknownAuthority) ++it->refusing;
  }
  std::vector<std::string> without;
  for (const Tally& t : tallies) {
    // A runtime that refused only for other failures, such as an expired certificate, is not
    // missing the authority and is left out.
    if (t.refusing == 0) continue;
    without.push_back(t.refusing == t.stores ? t.runtime : fmt::format("{} ({} of {})", t.runtime, t.refusing, t.stores));
  }
  return without;
}

// The authority must have its body set, as signingAuthority makes sure. Only one held by some
// stores gets the list of runtimes without it.
std::string authorityCause(const LayerResult& row, const Finding& authority) {
  std::string text = period(authority.Summary);
  if (authority.SigningAuthority->HeldBy != AnchorHolding::SomeStores) return text;
  const std::vector<std::string> without = runtimesWithout(row);
  if (without.empty()) return text;
  return fmt::format("{} Without it: {}.", text, fmt::join(without, ", "));
}

bool carriesIncompleteChain(const LayerResult& l4) {
  for (const Finding& f : Listed(l4.Findings)) {
    if (f.Kind == FindingKind::TLSHandshake && f.TLSHandshake && f.TLSHandshake->Chain &&
        !f.TLSHandshake->Chain->empty()) {
      // The first handshake that shows a chain decides; later ones are not looked at.
      return !f.TLSHandshake->ChainComplete;
    }
  }
  return false;
}

// The server withheld its intermediates: every store that judged the chain
// missed an authority, and the handshake showed an incomplete chain.
std::optional<std::string> issuerWithheld(std::span<const LayerResult> rows, const LayerResult& l5) {
  const LayerResult* l4 = rowOf(rows, layer::ID::L4);
  if (l4 == nullptr || l4->Detail.empty() || !carriesIncompleteChain(*l4)) return std::nullopt;
  for (const TrustStore* s : trustStores(l5)) {
    // A store without a verdict says nothing either way. One that trusts the chain, or refuses for
    // another failure, ends the claim.
    if (!s->TrustsPresentedChain) continue;
    if (*s->TrustsPresentedChain || s->TrustFailure != TrustFailure::UnknownAuthority) return std::nullopt;
  }
  const Finding* authority = signingAuthority(l5);
  if (authority == nullptr) return std::nullopt;
  const auto& refusing = authority->SigningAuthority->RefusingStores;
  return fmt::format(
      "{}, and none of the {} store(s) assessed here built one - this is a fact about the server rather than about "
      "this machine",
      l4->Detail, refusing ? refusing->size() : 0);
}

// The one failure every refusing store shares, when it is not the unknown
// authority the rest of the sentence already covers.
std::string sharedFailure(const LayerResult& row) {
  std::optional<TrustFailure> shared;
  for (const TrustStore* s : trustStores(row)) {
    if (!s->Refused()) continue;
    // Two different failures have no common meaning to add, so the empty text leaves the detail as
    // it is.
    if (shared && *shared != s->TrustFailure) return {};
    shared = s->TrustFailure;
  }
  if (!shared || *shared == TrustFailure::UnknownAuthority) return {};
  return shared->Meaning();
}

std::optional<std::string> trustCause(const LayerResult& l5) {
  // A summary saying that no store holds the authority explains more than the row's detail, so it
  // is looked for first.
  for (const Finding& f : Listed(l5.Findings)) {
    if (f.Kind == FindingKind::SigningAuthority && f.SigningAuthority &&
        f.SigningAuthority->HeldBy == AnchorHolding::NoStores && !f.Summary.empty()) {
      return period(f.Summary);
    }
  }
  if (l5.Detail.empty()) return std::nullopt;
  std::string text = sentence(l5.Detail);
  const std::string meaning = sharedFailure(l5);
  if (meaning.empty()) return text;
  // sentence() has just ensured a final full stop, so this removes only that, and "Two stores
  // refused the chain" can go on with " - " and the meaning.
  text.pop_back();
  return text + " - " + meaning + ".";
}

std::optional<Cause> inL5(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  return Cause{std::move(*text), layer::ID::L5};
}

std::optional<Cause> trustMatrixCause(std::span<const LayerResult> rows, const LayerResult& l5) {
  const Finding* authority = signingAuthority(l5);
  // An authority that some stores hold is settled before a withheld issuer is considered. Only the
  // withheld case goes through directly(), as it quotes the L4 detail, and so only it can gain a
  // proxy clause.
  if (authority != nullptr && authority->SigningAuthority->HeldBy == AnchorHolding::SomeStores) {
    return inL5(authorityCause(l5, *authority));
  }
  if (auto withheld = issuerWithheld(rows, l5)) return directly(rows, *withheld, layer::ID::L5);
  return inL5(trustCause(l5));
}

}  // namespace

// An empty text would become a lone full stop, so the callers here check for emptiness first.
std::string period(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string sentence(std::string text) { return period(capitalised(std::move(text))); }

// The first failing layer in this order decides, even when it has no detail: the empty result is
// returned and later layers are not tried. L5 appears twice, since an inspection product explains
// a failed handshake and goes before L4, while other trust failures come after it.
std::optional<Cause> causeOf(std::span<const LayerResult> rows) {
  if (const LayerResult* l1 = failing(rows, layer::ID::L1)) return directly(rows, l1->Detail, layer::ID::L1);
  if (const LayerResult* l3 = failing(rows, layer::ID::L3)) return directly(rows, l3->Detail, layer::ID::L3);
  const LayerResult* l5 = failing(rows, layer::ID::L5);
  if (l5 != nullptr) {
    const Finding* authority = signingAuthority(*l5);
    if (authority != nullptr && authority->SigningAuthority->Inspection) return inL5(authorityCause(*l5, *authority));
  }
  if (const LayerResult* l4 = failing(rows, layer::ID::L4)) return directly(rows, l4->Detail, layer::ID::L4);
  if (l5 != nullptr) return trustMatrixCause(rows, *l5);
  // Only L0 and L2 can still be failing here, as the other layers have returned above.
  for (const layer::ID& id : layer::All()) {
    const LayerResult* row = failing(rows, id);
    if (row == nullptr) continue;
    if (row->Detail.empty()) return std::nullopt;
    return Cause{sentence(row->Detail), id};
  }
  return std::nullopt;
}

std::optional<Cause> platformStoreUndetermined(std::span<const LayerResult> rows) {
  for (const LayerResult& row : rows) {
    for (const Finding& f : Listed(row.Findings)) {
      // Looks for an absent answer, not a false one: a store that refused the chain did give a
      // verdict.
      if (f.Kind == FindingKind::TrustStore && f.TrustStore && f.TrustStore->Runtime == "system-store" &&
          !f.TrustStore->TrustsPresentedChain && !f.Summary.empty()) {
        return Cause{period(f.Summary), row.ID};
      }
    }
  }
  return std::nullopt;
}

}  // namespace vantrel::core::report::verdict
