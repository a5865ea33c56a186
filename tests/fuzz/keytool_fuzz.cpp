// What keytool lists of a Java store (certificate blocks among its own
// lines: the input before its first NUL byte) judged as the store's anchors
// against a presented chain: the certificate blocks after that byte, leaf
// first, or the chain made here when the input holds no NUL byte. A row is
// judged or says why not; no chain, and a leaf that does not parse, are
// never judged; under a library that refuses the leaf's key a refusal for
// any other reason is left undetermined. The made chain is trusted by a
// listing with its root first (unless it also holds another certificate
// named as the root or the intermediate), by no listing without that root,
// and never out of its dates.
#include "internal/adapter/probe/verifier.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "tests/fuzz/trust_chain.hpp"

namespace probe = vantrel::adapter::probe;
using vantrel::core::report::TrustFailure;
using vantrel::core::report::TrustStore;
using vantrel::core::trust::Chain;
using vantrel::fuzz::Require;

namespace {

// A library table that refuses the key of the chain's leaf, when it has one
// that parses.
probe::RefusedKeys LeafKeyRefused(const Chain& chain) {
  probe::RefusedKeys refused{{}, "(from a test)"};
  if (chain.empty()) return refused;
  auto leaf = probe::Parse(chain.front());
  unsigned char* spki = nullptr;
  const int n = leaf ? i2d_X509_PUBKEY(X509_get_X509_PUBKEY(leaf->get()), &spki) : 0;
  if (n > 0) {
    refused.digests.insert(vantrel::tool::certfacts::FingerprintSHA256(
        std::span<const std::uint8_t>(spki, static_cast<std::size_t>(n))));
  }
  OPENSSL_free(spki);
  return refused;
}

// Whether the listing holds a certificate other than the made root or
// intermediate that OpenSSL reads under the name of either: OpenSSL may take
// that one for the issuer, by its name, and look no further.
bool HoldsNamesake(std::string_view listing) {
  const auto& made = vantrel::fuzz::Chain().made;
  for (const probe::Der& der : vantrel::tool::certfacts::CertificateBlocks(listing)) {
    auto cert = probe::Parse(der);
    if (!cert) continue;
    for (const auto* issuer : {&made.root, &made.intermediate}) {
      if (X509_cmp(cert->get(), issuer->cert.get()) != 0 &&
          X509_NAME_cmp(X509_get_subject_name(cert->get()), X509_get_subject_name(issuer->cert.get())) == 0) {
        return true;
      }
    }
  }
  return false;
}

// The made chain against the listing: its root listed first trusts it
// unless a namesake stands in the way, and no listing trusts it out of its
// dates.
void RequireMadeChain(std::string_view listing, std::size_t blocks) {
  const auto& presented = vantrel::fuzz::Chain();
  const std::string planted = presented.made.root.pem() + "\n" + std::string(listing);
  const bool namesake = HoldsNamesake(listing);
  for (bool selfSignedOnly : {false, true}) {
    TrustStore row;
    probe::VerifyKeeping(row, planted, presented.chain, probe::testing::kInside, selfSignedOnly);
    vantrel::fuzz::RequireJudged(row, blocks + 1);
    Require(namesake || row.TrustsPresentedChain == true, "the root listed first trusts the chain");
  }
  for (const auto at : {vantrel::base::Instant::FromCivil(2025, 6, 1, 0, 0, 0),
                        vantrel::base::Instant::FromCivil(2027, 6, 1, 0, 0, 0)}) {
    TrustStore expired;
    probe::Verify(expired, planted, presented.chain, at);
    vantrel::fuzz::RequireJudged(expired, blocks + 1);
    Require(expired.TrustsPresentedChain != true, "a chain out of date is never trusted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [listing, rest] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  const bool made = listing.size() == size;
  const Chain chain = made ? vantrel::fuzz::Chain().chain : vantrel::tool::certfacts::CertificateBlocks(rest);
  const bool unjudged = chain.empty() || !probe::Parse(chain.front());
  const std::size_t blocks = vantrel::tool::certfacts::CertificateBlocks(listing).size();
  const auto requireRow = [&](const TrustStore& row) {
    vantrel::fuzz::RequireJudged(row, blocks);
    Require(!unjudged || !row.NotAssessed.empty(), "no chain and a leaf that does not parse are never judged");
  };
  // As a runtime that checks OpenSSL's strict rules judges it, with and
  // without partial chains.
  for (bool selfSignedOnly : {false, true}) {
    TrustStore row;
    const probe::Judged judged = probe::VerifyKeeping(row, listing, chain, probe::testing::kInside, selfSignedOnly);
    probe::WeighUnread(row, judged, chain);
    requireRow(row);
    if (made && listing.find(vantrel::fuzz::Chain().made.root.pem().substr(28, 40)) == std::string_view::npos) {
      Require(row.TrustsPresentedChain != true, "a listing without the root never trusts the chain");
    }
  }
  // As keytool's own row, under the JDK's key rules, and as one where only
  // a self-signed certificate ends a chain.
  TrustStore java;
  java.Runtime = "java";
  probe::Verify(java, listing, chain, probe::testing::kInside);
  requireRow(java);
  TrustStore selfSigned;
  probe::VerifySelfSignedAnchors(selfSigned, listing, chain, probe::testing::kInside);
  requireRow(selfSigned);
  TrustStore refused;
  refused.Runtime = "java";
  probe::VerifyWith(refused, vantrel::tool::certfacts::CertificateBlocks(listing), chain, probe::testing::kInside, false,
                    LeafKeyRefused(chain));
  requireRow(refused);
  Require(refused.TrustFailure != TrustFailure::Other,
          "under a library that refuses the leaf's key, a refusal for another reason is left undetermined",
          refused.RefusalDetail);
  if (made) RequireMadeChain(listing, blocks);
  return 0;
}
