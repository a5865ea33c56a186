/*
 * Judges a presented chain against the certificates of one trust store and writes the outcome into
 * a TrustStore row. The public entry points differ in how they take the anchors, in whether only
 * self-signed ones may end a chain, and in whether the built chains are kept; all of them end in
 * JudgeRow. There the store is sorted into pools, OpenSSL decides whether a path builds, and the
 * runtime's key rules may then decline that path. Doubts that could overturn a refusal, such as
 * refused keys or unreadable certificates, replace the verdict with a NotAssessed sentence.
 */
#include "internal/adapter/probe/verify.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <openssl/x509v3.h>

#include "internal/adapter/probe/chains.hpp"
#include "internal/adapter/probe/key_rules.hpp"
#include "internal/adapter/probe/names.hpp"
#include "internal/adapter/probe/verifier.hpp"
#include "internal/base/error.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe {
namespace {

namespace certfacts = vantrel::tool::certfacts;
using core::report::TrustFailure;
using core::report::TrustStore;
using core::trust::kCertificateLibrary;

// A path may end at `roots`, while `intermediates` only help to reach one. Store certificates land
// among the intermediates when the runtime accepts only self-signed anchors.
struct Pools {
  std::vector<X509Ptr> roots, intermediates;
  std::vector<Der> stored;  // every store certificate that parsed
  std::vector<UnreadSubject> unread;
};

// Sorts without dropping anything: a certificate that does not parse goes to `unread` with the
// decoder's message and, where it could still be found, its subject. The flag beside the subject
// tells an empty name from one that could not be read.
Pools AnchorsIn(const std::vector<Der>& blocks, bool selfSignedOnly) {
  Pools p;
  for (const Der& der : blocks) {
    auto cert = Parse(der);
    if (!cert) {
      auto subject = SubjectOf(der);
      p.unread.push_back({subject.value_or(""), subject.has_value(), cert.error().Message()});
      continue;
    }
    p.stored.push_back(der);
    (selfSignedOnly && !SelfSigned(der) ? p.intermediates : p.roots).push_back(std::move(*cert));
  }
  return p;
}

// OpenSSL's refusals, in the trust matrix's classes. A refusal for want of
// an anchor is what OpenSSL reports first, so an expired leaf that no
// anchor signed is unknown_authority.
TrustFailure Classify(int error) {
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
      return TrustFailure::UnknownAuthority;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return TrustFailure::NotYetValid;
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return TrustFailure::Expired;
    // Also the class for which JudgeRow goes on to look for refused keys, so moving an error out
    // of the default changes when a row can become undetermined.
    default:
      return TrustFailure::Other;
  }
}

// The digest covers the whole encoded public key structure and not the certificate, so a key is
// recognised in whichever certificate carries it. A certificate or key that cannot be read counts
// as not refused.
bool CarriesRefusedKey(const Der& der, const RefusedKeys& refused) {
  if (refused.digests.empty()) return false;
  auto cert = Parse(der);
  if (!cert) return false;
  unsigned char* spki = nullptr;
  const int n = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert->get()), &spki);
  if (n <= 0) return false;
  const std::string digest = certfacts::FingerprintSHA256(std::span<const std::uint8_t>(spki, static_cast<std::size_t>(n)));
  OPENSSL_free(spki);
  return refused.digests.contains(digest);
}

// Looks at everything presented and stored, not just at the path tried, because another verifier
// may choose a different path.
bool AnyRefusedKey(const Pools& pools, const core::trust::Chain& chain, const RefusedKeys& refused) {
  for (const Der& der : chain) {
    if (CarriesRefusedKey(der, refused)) return true;
  }
  return std::any_of(pools.stored.begin(), pools.stored.end(),
                     [&](const Der& der) { return CarriesRefusedKey(der, refused); });
}

// The folded names a path from the presented chain could reach through the
// store; none when some name on the way cannot be read.
std::optional<std::set<std::string>> IssuerNames(const core::trust::Chain& chain, const std::vector<Der>& stored) {
  // `reached` holds every name found so far and `work` those still to be followed. With a leaf
  // issued by A and a store holding A issued by B and B issued by itself, the walk reaches A, then
  // B, and stops because B is already in the set. That same check ends loops between certificates
  // that signed each other.
  std::set<std::string> reached;
  std::vector<std::string> work;
  for (const Der& der : chain) {
    auto names = NamesOf(der);
    auto issuer = names ? FoldedName(names->issuer) : std::nullopt;
    if (!issuer || !Parse(der)) return std::nullopt;
    if (reached.insert(*issuer).second) work.push_back(*issuer);
  }
  // Several store certificates may share a subject under different issuers, so all of them have to
  // be followed.
  std::multimap<std::string, Names> bySubject;
  for (const Der& der : stored) {
    auto names = NamesOf(der);
    auto subject = names ? FoldedName(names->subject) : std::nullopt;
    if (!subject) return std::nullopt;
    bySubject.emplace(*subject, *names);
  }
  while (!work.empty()) {
    const std::string name = work.back();
    work.pop_back();
    auto [from, to] = bySubject.equal_range(name);
    for (auto it = from; it != to; ++it) {
      auto issuer = FoldedName(it->second.issuer);
      if (!issuer) return std::nullopt;
      if (reached.insert(*issuer).second) work.push_back(*issuer);
    }
  }
  return reached;
}

}  // namespace

void WeighUnread(TrustStore& row, const Judged& judged, const core::trust::Chain& chain) {
  const auto reached = IssuerNames(chain, judged.stored);
  int count = 0;
  std::string first;
  for (const UnreadSubject& u : judged.unread) {
    // An unread certificate is passed over only when its subject is known and no path can arrive
    // at that name. If the names could not all be worked out, or its own subject is unknown, it
    // counts as a possible anchor. With A and B reached, an unread C is ignored and an unread B is
    // not.
    if (reached && u.known && !reached->contains(u.name)) continue;
    if (count++ == 0) first = u.why;
  }
  if (count == 0) {
    // None of the unread certificates could matter, so the refusal JudgeRow wrote stays and only
    // the count is cleared.
    row.UnreadableCount = 0;
    return;
  }
  Undetermined(row, fmt::format(
      "this store holds {} certificate(s) the {} could not read (the first: {}), which the program judged here may read and end the chain at, so whether it accepts this chain cannot be told",
      count, kCertificateLibrary, first));
}

// An empty set, with which CarriesRefusedKey returns at once and no row becomes undetermined over
// a key.
const RefusedKeys& VerifierRefuses() {
  static const RefusedKeys none;
  return none;
}

// Clears the verdict fields together, so that a row never shows a failure or a count beside a
// NotAssessed sentence. What identifies the store, such as Runtime and StorePath, is left alone.
void Undetermined(TrustStore& row, std::string sentence) {
  row.TrustsPresentedChain.reset();
  row.TrustFailure = TrustFailure{};
  row.RefusalDetail.clear();
  row.TrustAnchorCount = 0;
  row.UnreadableCount = 0;
  row.NotAssessed = std::move(sentence);
}

bool SelfSigned(const Der& certificate) {
  auto cert = Parse(certificate);
  if (!cert) return false;
  const unsigned char *subject = nullptr, *issuer = nullptr;
  std::size_t subjectLen = 0, issuerLen = 0;
  if (X509_NAME_get0_der(X509_get_subject_name(cert->get()), &subject, &subjectLen) != 1 ||
      X509_NAME_get0_der(X509_get_issuer_name(cert->get()), &issuer, &issuerLen) != 1) {
    certfacts::TakeOpenSSLError();
    return false;
  }
  // Names are compared byte for byte, and the lengths first because std::equal reads subjectLen
  // bytes from both. Equal names are not enough: the signature must also verify with the
  // certificate's own key.
  if (subjectLen != issuerLen || !std::equal(subject, subject + subjectLen, issuer)) return false;
  const bool verified = X509_verify(cert->get(), X509_get0_pubkey(cert->get())) == 1;
  certfacts::TakeOpenSSLError();
  return verified;
}

namespace {

// The runtimes whose rows may defer to the platform's store, each under its
// own library's rules over the path this store builds.
void WeighForThoseDeferring(TrustStore& row, const std::vector<X509Ptr>& roots, X509* leaf, STACK_OF(X509) * intermediates,
                            base::Instant now) {
  // Runtimes with equal rules share one judgement. An empty string is stored for "not refused", so
  // each runtime in the list gets an entry either way.
  std::map<KeyRules, std::string> byRules;
  for (const char* runtime : {"curl", "git", "node", "python", "pip", "java"}) {
    const KeyRules rules = RulesOf(runtime);
    if (!byRules.contains(rules)) byRules[rules] = RefusedByRules(rules, roots, leaf, intermediates, now).value_or("");
    row.RefusedUnder[runtime] = byRules[rules];
  }
}

// Judging proper; the chains are looked for only when asked and the row
// ends trusted.
Judged JudgeRow(TrustStore& row, const std::vector<Der>& blocks, const core::trust::Chain& chain,
                base::Instant now, bool selfSignedOnly, const RefusedKeys& refused, bool buildChains) {
  Pools pools = AnchorsIn(blocks, selfSignedOnly);
  // Copies, because `pools` is still needed below for the refused keys and the unread count.
  Judged judged{{}, pools.stored, pools.unread};
  row.TrustAnchorCount = static_cast<std::int64_t>(pools.roots.size());
  // Asked before the chain is looked at, so a store without usable anchors is reported as such
  // even when nothing was presented.
  if (pools.roots.empty()) {
    row.NotAssessed = selfSignedOnly
                          ? "the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime"
                          : "the store holds no certificate this program could read";
    return judged;
  }
  if (chain.empty()) {
    row.NotAssessed = "no chain was presented, so this store had nothing to judge";
    // The count was set before the chain was checked; a row that judged nothing must not keep it.
    row.TrustAnchorCount = 0;
    return judged;
  }
  auto leaf = Parse(chain.front());
  if (!leaf) {
    row.NotAssessed = fmt::format("the presented leaf could not be parsed: {}", leaf.error());
    row.TrustAnchorCount = 0;
    return judged;
  }
  // A presented certificate that does not parse is simply not offered.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (auto cert = Parse(chain[i])) pools.intermediates.push_back(std::move(*cert));
  }
  const StackPtr intermediates = StackOf(pools.intermediates);
  // Run at the default level 0, which leaves key strength to the rules applied next.
  const std::optional<int> refusal = Judge(pools.roots, leaf->get(), intermediates.get(), now);
  TrustFailure failure = refusal ? Classify(*refusal) : TrustFailure{};
  // The path builds: the runtime's own key and algorithm rules decide.
  std::optional<std::string> byRules;
  if (!refusal) byRules = RefusedByRules(RulesOf(row.Runtime), pools.roots, leaf->get(), intermediates.get(), now);
  if (byRules) failure = TrustFailure::Other;
  // Reached both by an OpenSSL refusal classed as Other and by the runtime's own rules. It comes
  // before any verdict is written, so the row goes straight to undetermined.
  if (failure == TrustFailure::Other && AnyRefusedKey(pools, chain, refused)) {
    Undetermined(row, fmt::format(
        "the chain or this store holds a certificate whose key the {} refuses in every chain {}, which the program judged here may not, so whether it accepts this chain cannot be told",
        kCertificateLibrary, refused.since));
    return judged;
  }
  // Depends only on the path having built: the row may be declined under its own rules while
  // another runtime's rules accept the same path.
  if (!refusal && row.Runtime == "system-store") WeighForThoseDeferring(row, pools.roots, leaf->get(), intermediates.get(), now);
  const bool declined = refusal || byRules;
  row.TrustsPresentedChain = !declined;
  row.TrustFailure = failure;
  if (byRules) row.RefusalDetail = *byRules;
  // Only a path that did not build could be closed by a certificate OpenSSL
  // could not read.
  row.UnreadableCount = byRules ? 0 : static_cast<std::int64_t>(pools.unread.size());
  // Must follow the assignments above, since WeighUnread either clears the count or wipes the
  // verdict they wrote.
  if (refusal && !pools.unread.empty()) WeighUnread(row, judged, chain);
  if (!declined && buildChains) judged.built = EveryChain(leaf->get(), pools.roots, pools.intermediates, now);
  return judged;
}

}  // namespace

void VerifyWith(TrustStore& row, const std::vector<Der>& blocks, const core::trust::Chain& chain,
                base::Instant now, bool selfSignedOnly, const RefusedKeys& refused) {
  JudgeRow(row, blocks, chain, now, selfSignedOnly, refused, false);
}

// The one entry point that asks for the chains; `built` is filled only if the row ends trusted.
Judged VerifyKeeping(TrustStore& row, std::string_view anchorsPEM, const core::trust::Chain& chain,
                     base::Instant now, bool selfSignedOnly) {
  return JudgeRow(row, certfacts::CertificateBlocks(anchorsPEM), chain, now, selfSignedOnly, VerifierRefuses(), true);
}

void VerifyBlocks(TrustStore& row, const std::vector<Der>& anchors, const core::trust::Chain& chain,
                  base::Instant now) {
  // Passing false lets any certificate in the store end a chain, self-signed or not.
  VerifyWith(row, anchors, chain, now, false, VerifierRefuses());
}

void Verify(TrustStore& row, std::string_view anchorsPEM, const core::trust::Chain& chain,
            base::Instant now) {
  VerifyBlocks(row, certfacts::CertificateBlocks(anchorsPEM), chain, now);
}

void VerifySelfSignedAnchors(TrustStore& row, std::string_view anchorsPEM, const core::trust::Chain& chain,
                             base::Instant now) {
  VerifyWith(row, certfacts::CertificateBlocks(anchorsPEM), chain, now, true, VerifierRefuses());
}

}  // namespace vantrel::adapter::probe
