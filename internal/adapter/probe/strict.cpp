/*
 * Takes a chain that ordinary verification already trusts and holds it to a model of OpenSSL's
 * strict rules. VerifyStrictly verifies first, then hands the chains that were built and the
 * stored certificates to StrictBreach, which drops the chains OpenSSL would not build and has
 * FirstBreach read the others from the server's certificate up. The row changes only when
 * something is found: a breach on every remaining chain refuses it, while mixed results or an
 * unreadable certificate leave it undetermined.
 */
#include "internal/adapter/probe/strict.hpp"

#include <algorithm>
#include <set>

#include "internal/adapter/probe/names.hpp"
#include "internal/adapter/probe/strict_view.hpp"

namespace vantrel::adapter::probe {
namespace {

using core::report::TrustStore;

// Position 0 is tested first, so a chain of one certificate is called the server's certificate and
// not the anchor.
std::string Role(std::size_t i, std::size_t n) {
  if (i == 0) return "the server's certificate";
  return i + 1 == n ? "the anchor" : "the intermediate";
}

// Compares the names byte for byte; a certificate whose names cannot be read counts as not
// self-issued.
bool SelfIssued(const Der& der) {
  auto names = NamesOf(der);
  return names && std::ranges::equal(names->subject, names->issuer);
}

// With partial chains and its own certificates first, OpenSSL ends a
// chain at the first certificate of its store and, at each step, prefers
// an issuer from the store.
bool BuiltByOpenSSL(const std::vector<Der>& chain, const std::vector<std::vector<Der>>& built,
                    const std::set<Der>& held) {
  for (std::size_t k = 1; k < chain.size(); ++k) {
    // The first held certificate must also be the last: with both inter and root held, {leaf,
    // inter} passes (1 + 1 == 2) and {leaf, inter, root} does not (2 != 3).
    if (held.contains(chain[k])) return k + 1 == chain.size();
    const bool storeFirst = std::ranges::any_of(built, [&](const std::vector<Der>& other) {
      // Only chains sharing the first k certificates compete, because OpenSSL chooses between
      // issuers at the point where they part.
      return other.size() > k && held.contains(other[k]) && std::equal(chain.begin(), chain.begin() + static_cast<long>(k), other.begin());
    });
    if (storeFirst) return false;
  }
  return true;
}

struct StrictAnswer {
  std::string breach;        // a rule broken on every chain OpenSSL builds
  std::string undetermined;  // why the model cannot tell
};

StrictAnswer FirstBreach(const std::vector<Der>& chain) {
  const std::size_t n = chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = Role(i, n) + " " + CertificateName(chain[i]);
    const StrictReading read = StrictViewOf(chain[i]);
    if (!read.reason.empty()) {
      return {"", name + " " + read.reason + ", so what OpenSSL's strict checking makes of the chain is undetermined"};
    }
    // OpenSSL reads the extensions of an early certificate as it reads any
    // others, so alone in its chain one is judged by them like the rest.
    if (read.view.Early() && read.view.extended && n > 1) {
      return {name + " is a certificate before version 3 that carries extensions, which OpenSSL's strict checking refuses", ""};
    }
    if (std::string clause = Breach(read.view, i, n); !clause.empty()) {
      return {name + " " + clause + ", which OpenSSL's strict checking refuses", ""};
    }
  }
  return {};
}

StrictAnswer StrictBreach(const std::vector<std::vector<Der>>& built, const std::vector<Der>& stored) {
  const std::set<Der> held(stored.begin(), stored.end());
  int clean = 0, broken = 0;
  std::string first;
  for (const std::vector<Der>& chain : built) {
    // This settles the answer at once, before the filter and whatever the other chains would show.
    if (chain.size() == 1 && !SelfIssued(chain.front())) {
      return {"", "the server's own certificate is on this list, and OpenSSL looks for the certificate that signed it before it settles for that one, so which chain it builds is undetermined"};
    }
    if (!BuiltByOpenSSL(chain, built, held)) continue;
    StrictAnswer answer = FirstBreach(chain);
    if (!answer.undetermined.empty()) return answer;
    if (answer.breach.empty()) {
      ++clean;
    } else if (broken++ == 0) {
      first = std::move(answer.breach);
    }
  }
  // A refusal needs every remaining chain to break a rule; the sentence comes from the first of
  // them.
  if (broken > 0 && clean == 0) return {first, ""};
  // Also covers the case where the filter left no chain at all, with both counts at zero.
  if (clean == 0 || broken > 0) {
    return {"", "OpenSSL could build more than one chain from this list, and only some of them keep to its strict rules, so what it makes of the chain is undetermined"};
  }
  return {};
}

}  // namespace

void VerifyStrictly(TrustStore& row, std::string_view anchorsPEM, const core::trust::Chain& chain,
                    base::Instant now, OpenSSLFlags flags) {
  const Judged judged = VerifyKeeping(row, anchorsPEM, chain, now, !flags.PartialChain());
  // A row already refused or left undecided keeps that outcome, so the strict rules can only take
  // trust away.
  if (!row.TrustsPresentedChain.value_or(false)) return;
  if (!flags.PartialChain() || !flags.TrustedFirst()) {
    Undetermined(row, "this runtime checks OpenSSL's strict rules on a chain it builds without partial chains or without its own certificates first, and only a chain built with both is judged here");
    return;
  }
  const StrictAnswer answer = StrictBreach(judged.built, judged.stored);
  if (!answer.undetermined.empty()) {
    Undetermined(row, answer.undetermined);
  } else if (!answer.breach.empty()) {
    row.TrustsPresentedChain = false;
    row.TrustFailure = core::report::TrustFailure::NonconformingCertificate;
    row.RefusalDetail = answer.breach;
    WeighUnread(row, judged, chain);
  }
}

}  // namespace vantrel::adapter::probe
