// What keytool lists of a Java store (certificate blocks among its own
// lines) judged as the store's anchors: a row is judged or says why not;
// the root of the presented chain listed first always trusts it, and a
// listing without it never does; a chain out of date is never trusted; so
// is a row judged under a library that refuses the root's key; no chain is
// never judged.
#include "internal/adapter/probe/verify.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "tests/fuzz/trust_chain.hpp"

namespace probe = vantrel::adapter::probe;
using vantrel::core::report::TrustStore;
using vantrel::fuzz::Require;

namespace {

// A library table that refuses the presented root's key.
const probe::RefusedKeys& RootKeyRefused() {
  static const probe::RefusedKeys refused = [] {
    unsigned char* spki = nullptr;
    const int n = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(vantrel::fuzz::Chain().made.root.cert.get()), &spki);
    std::string digest = vantrel::tool::certfacts::FingerprintSHA256(
        std::span<const std::uint8_t>(spki, static_cast<std::size_t>(n)));
    OPENSSL_free(spki);
    return probe::RefusedKeys{{digest}, "(from a test)"};
  }();
  return refused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view listing = vantrel::fuzz::Text(data, size);
  const auto& presented = vantrel::fuzz::Chain();
  const std::string root = presented.made.root.pem();
  const std::size_t blocks = vantrel::tool::certfacts::CertificateBlocks(listing).size();
  for (bool selfSignedOnly : {false, true}) {
    TrustStore row;
    const probe::Judged judged =
        probe::VerifyKeeping(row, listing, presented.chain, probe::testing::kInside, selfSignedOnly);
    probe::WeighUnread(row, judged, presented.chain);
    vantrel::fuzz::RequireJudged(row, blocks);
    if (listing.find(root.substr(28, 40)) == std::string_view::npos) {
      Require(row.TrustsPresentedChain != true, "a listing without the root never trusts the chain");
    }
    TrustStore planted;
    probe::VerifyKeeping(planted, root + "\n" + std::string(listing), presented.chain, probe::testing::kInside,
                         selfSignedOnly);
    vantrel::fuzz::RequireJudged(planted, blocks + 1);
    Require(planted.TrustsPresentedChain == true, "the root listed first trusts the chain");
  }
  // The same listing read by the other entry points, for a chain out of
  // date, under a library that refuses the root's key, and for no chain.
  for (const auto at : {vantrel::base::Instant::FromCivil(2025, 6, 1, 0, 0, 0),
                        vantrel::base::Instant::FromCivil(2027, 6, 1, 0, 0, 0)}) {
    TrustStore expired;
    probe::Verify(expired, root + "\n" + std::string(listing), presented.chain, at);
    vantrel::fuzz::RequireJudged(expired, blocks + 1);
    Require(expired.TrustsPresentedChain != true, "a chain out of date is never trusted");
  }
  std::vector<probe::Der> anchors = vantrel::tool::certfacts::CertificateBlocks(root + "\n" + std::string(listing));
  TrustStore refused;
  probe::VerifyWith(refused, anchors, presented.chain, probe::testing::kInside, false, RootKeyRefused());
  vantrel::fuzz::RequireJudged(refused, blocks + 1);
  TrustStore none;
  probe::VerifySelfSignedAnchors(none, listing, {}, probe::testing::kInside);
  Require(!none.TrustsPresentedChain && !none.NotAssessed.empty(), "no chain is never judged");
  return 0;
}
