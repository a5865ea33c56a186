#include "internal/adapter/probe/verify.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "internal/adapter/probe/names.hpp"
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

struct Free {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
using StorePtr = std::unique_ptr<X509_STORE, Free>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Free>;
using StackPtr = std::unique_ptr<STACK_OF(X509), Free>;

// One whole DER certificate as OpenSSL reads it; nothing may follow it.
base::Result<certfacts::X509Ptr> Parse(const Der& der) {
  certfacts::StartOpenSSL();
  const unsigned char* p = der.data();
  certfacts::X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return base::Fail(base::Error::New(certfacts::TakeOpenSSLError()));
  if (p != der.data() + der.size()) {
    return base::Fail(base::Errorf("{} bytes follow the certificate", der.data() + der.size() - p));
  }
  return cert;
}

// A store certificate OpenSSL could not parse, and whose it is.
struct UnreadSubject {
  std::string name;
  bool known = false;
  std::string why;
};

struct Pools {
  std::vector<certfacts::X509Ptr> roots, intermediates;
  std::vector<Der> stored;  // every store certificate that parsed
  std::vector<UnreadSubject> unread;
};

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
    default:
      return TrustFailure::Other;
  }
}

StackPtr StackOf(const std::vector<certfacts::X509Ptr>& certs) {
  StackPtr stack(sk_X509_new_null());
  for (const auto& c : certs) {
    X509_up_ref(c.get());
    sk_X509_push(stack.get(), c.get());
  }
  return stack;
}

// A fresh store holding only the given roots (never the default paths), so
// nothing of this machine's configuration enters the judgement; anchors
// need not be self-signed; server purpose, no host name, and the
// authentication level Debian's OpenSSL programs run at.
std::optional<int> Judge(const std::vector<certfacts::X509Ptr>& roots, X509* leaf,
                         STACK_OF(X509) * intermediates, base::Instant now) {
  StorePtr store(X509_STORE_new());
  StoreContextPtr ctx(X509_STORE_CTX_new());
  if (!store || !ctx) return X509_V_ERR_OUT_OF_MEM;
  for (const auto& root : roots) X509_STORE_add_cert(store.get(), root.get());
  if (X509_STORE_CTX_init(ctx.get(), store.get(), leaf, intermediates) != 1) {
    certfacts::TakeOpenSSLError();
    return X509_V_ERR_UNSPECIFIED;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
  X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(now.Unix()));
  X509_VERIFY_PARAM_set_auth_level(param, 2);
  X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
  const int verdict = X509_verify_cert(ctx.get());
  certfacts::TakeOpenSSLError();
  if (verdict == 1) return std::nullopt;
  const int error = X509_STORE_CTX_get_error(ctx.get());
  return error != X509_V_OK ? error : X509_V_ERR_UNSPECIFIED;
}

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
  std::set<std::string> reached;
  std::vector<std::string> work;
  for (const Der& der : chain) {
    auto names = NamesOf(der);
    auto issuer = names ? FoldedName(names->issuer) : std::nullopt;
    if (!issuer || !Parse(der)) return std::nullopt;
    if (reached.insert(*issuer).second) work.push_back(*issuer);
  }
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

// A store certificate OpenSSL cannot parse may still be read by the judged
// runtime and end the chain: a refusal is not final while one could stand
// on the path.
void WeighUnread(TrustStore& row, const Pools& pools, const core::trust::Chain& chain) {
  const auto reached = IssuerNames(chain, pools.stored);
  int count = 0;
  std::string first;
  for (const UnreadSubject& u : pools.unread) {
    if (reached && u.known && !reached->contains(u.name)) continue;
    if (count++ == 0) first = u.why;
  }
  if (count == 0) {
    row.UnreadableCount = 0;
    return;
  }
  Undetermined(row, fmt::format(
      "this store holds {} certificate(s) the {} could not read (the first: {}), which the program judged here may read and end the chain at, so whether it accepts this chain cannot be told",
      count, kCertificateLibrary, first));
}

}  // namespace

const RefusedKeys& VerifierRefuses() {
  static const RefusedKeys none;
  return none;
}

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
  if (subjectLen != issuerLen || !std::equal(subject, subject + subjectLen, issuer)) return false;
  const bool verified = X509_verify(cert->get(), X509_get0_pubkey(cert->get())) == 1;
  certfacts::TakeOpenSSLError();
  return verified;
}

void VerifyWith(TrustStore& row, const std::vector<Der>& blocks, const core::trust::Chain& chain,
                base::Instant now, bool selfSignedOnly, const RefusedKeys& refused) {
  Pools pools = AnchorsIn(blocks, selfSignedOnly);
  row.TrustAnchorCount = static_cast<std::int64_t>(pools.roots.size());
  if (pools.roots.empty()) {
    row.NotAssessed = selfSignedOnly
                          ? "the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime"
                          : "the store holds no certificate this program could read";
    return;
  }
  if (chain.empty()) {
    row.NotAssessed = "no chain was presented, so this store had nothing to judge";
    row.TrustAnchorCount = 0;
    return;
  }
  auto leaf = Parse(chain.front());
  if (!leaf) {
    row.NotAssessed = fmt::format("the presented leaf could not be parsed: {}", leaf.error());
    row.TrustAnchorCount = 0;
    return;
  }
  // A presented certificate that does not parse is simply not offered.
  StackPtr intermediates = StackOf(pools.intermediates);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (auto cert = Parse(chain[i])) sk_X509_push(intermediates.get(), cert->release());
  }
  const std::optional<int> refusal = Judge(pools.roots, leaf->get(), intermediates.get(), now);
  const TrustFailure failure = refusal ? Classify(*refusal) : TrustFailure{};
  if (failure == TrustFailure::Other && AnyRefusedKey(pools, chain, refused)) {
    Undetermined(row, fmt::format(
        "the chain or this store holds a certificate whose key the {} refuses in every chain {}, which the program judged here may not, so whether it accepts this chain cannot be told",
        kCertificateLibrary, refused.since));
    return;
  }
  row.TrustsPresentedChain = !refusal.has_value();
  row.TrustFailure = failure;
  row.UnreadableCount = static_cast<std::int64_t>(pools.unread.size());
  if (refusal && !pools.unread.empty()) WeighUnread(row, pools, chain);
}

void VerifyBlocks(TrustStore& row, const std::vector<Der>& anchors, const core::trust::Chain& chain,
                  base::Instant now) {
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
