#include "internal/adapter/probe/chains.hpp"

#include <algorithm>

#include <openssl/x509v3.h>

namespace vantrel::adapter::probe {
namespace {

X509Ptr Shared(X509* cert) {
  X509_up_ref(cert);
  return X509Ptr(cert);
}

class Search {
 public:
  Search(const std::vector<X509Ptr>& roots, const std::vector<X509Ptr>& intermediates, base::Instant now)
      : roots_(roots), intermediates_(intermediates), now_(now) {}

  // Every root that extends the path ends a chain there; every
  // intermediate that extends it is followed further.
  void Walk(std::vector<X509*>& path) {
    if (path.size() >= kChainDepth) return;
    for (const X509Ptr& root : roots_) {
      if (!Extends(path, root.get())) continue;
      path.push_back(root.get());
      Keep(path);
      path.pop_back();
    }
    for (const X509Ptr& next : intermediates_) {
      if (!Extends(path, next.get())) continue;
      path.push_back(next.get());
      Walk(path);
      path.pop_back();
    }
  }

  // A path counts when OpenSSL, given its anchor as the only root and its
  // middle as the only intermediates, verifies the leaf along exactly it.
  void Keep(const std::vector<X509*>& path) {
    std::vector<X509Ptr> anchor;
    anchor.push_back(Shared(path.back()));
    StackPtr middle(sk_X509_new_null());
    for (std::size_t i = 1; i + 1 < path.size(); ++i) sk_X509_push(middle.get(), Shared(path[i]).release());
    std::vector<Der> built;
    if (!Judge(anchor, path.front(), middle.get(), now_, &built) && built.size() == path.size()) {
      chains_.push_back(std::move(built));
    }
  }

  std::vector<std::vector<Der>> Chains() && { return std::move(chains_); }

 private:
  // `parent` is not on the path yet, OpenSSL takes it for the issuer of the
  // path's last certificate, and its key verifies that certificate.
  bool Extends(const std::vector<X509*>& path, X509* parent) {
    if (std::any_of(path.begin(), path.end(), [&](X509* c) { return X509_cmp(c, parent) == 0; })) return false;
    if (X509_check_issued(parent, path.back()) != X509_V_OK) return false;
    if (++checks_ > kSignatureChecks) return false;
    EVP_PKEY* key = X509_get0_pubkey(parent);
    const bool signs = key != nullptr && X509_verify(path.back(), key) == 1;
    tool::certfacts::TakeOpenSSLError();
    return signs;
  }

  const std::vector<X509Ptr>& roots_;
  const std::vector<X509Ptr>& intermediates_;
  base::Instant now_;
  int checks_ = 0;
  std::vector<std::vector<Der>> chains_;
};

}  // namespace

std::vector<std::vector<Der>> EveryChain(X509* leaf, const std::vector<X509Ptr>& roots,
                                         const std::vector<X509Ptr>& intermediates, base::Instant now) {
  Search search(roots, intermediates, now);
  std::vector<X509*> path{leaf};
  if (std::any_of(roots.begin(), roots.end(), [&](const X509Ptr& r) { return X509_cmp(r.get(), leaf) == 0; })) {
    search.Keep(path);
  } else {
    search.Walk(path);
  }
  return std::move(search).Chains();
}

}  // namespace vantrel::adapter::probe
