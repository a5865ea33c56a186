/*
 * Decodes certificates through a process-wide cache and runs OpenSSL's path check over them.
 * Ownership is by reference count: the cache, each caller of Parse and each stack from StackOf
 * hold their own reference and release only that. Judge builds its store and context anew for each
 * call, so no trust setting carries over from one judgement to the next.
 */
#include "internal/adapter/probe/verifier.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

namespace vantrel::adapter::probe {
namespace {

namespace certfacts = vantrel::tool::certfacts;

struct Free {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};
using StorePtr = std::unique_ptr<X509_STORE, Free>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Free>;

// A certificate as decoded, or why it could not be.
struct Decoded {
  // Null exactly when decoding failed, and then `why` holds the reason.
  X509Ptr cert;
  std::string why;
};

Decoded Decode(const Der& der) {
  certfacts::StartOpenSSL();
  const unsigned char* p = der.data();
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return {nullptr, certfacts::TakeOpenSSLError()};
  // d2i_X509 moves `p` past what it read, so a certificate with 4 more bytes behind it is refused
  // as "4 bytes follow the certificate".
  if (p != der.data() + der.size()) return {nullptr, fmt::format("{} bytes follow the certificate", der.data() + der.size() - p)};
  return {std::move(cert), ""};
}

}  // namespace

base::Result<X509Ptr> Parse(const Der& der) {
  // The stores of one run hold the same roots again and again, and OpenSSL's
  // decoder contends between threads: each DER is decoded once.
  static std::mutex mu;
  // Keyed by the full DER bytes. Failures are kept as well, so a bad certificate gives the same
  // message each time without another decode.
  static std::unordered_map<std::string, Decoded> decoded;
  std::string key(der.begin(), der.end());
  {
    std::lock_guard lock(mu);
    if (auto it = decoded.find(key); it != decoded.end()) {
      if (!it->second.cert) return base::Fail(base::Error::New(it->second.why));
      X509_up_ref(it->second.cert.get());
      return X509Ptr(it->second.cert.get());
    }
  }
  // Decoding runs outside the lock so that threads do not wait on each other. Two may decode the
  // same DER at once; emplace keeps the first, and the result is taken from the map, so both get
  // the same object.
  Decoded fresh = Decode(der);
  std::lock_guard lock(mu);
  auto [it, inserted] = decoded.emplace(std::move(key), std::move(fresh));
  if (!it->second.cert) return base::Fail(base::Error::New(it->second.why));
  X509_up_ref(it->second.cert.get());
  return X509Ptr(it->second.cert.get());
}


Der DerOf(X509* cert) {
  unsigned char* out = nullptr;
  const int n = i2d_X509(cert, &out);
  Der der(out, out + (n > 0 ? n : 0));
  OPENSSL_free(out);
  return der;
}

StackPtr StackOf(const std::vector<X509Ptr>& certs) {
  StackPtr stack(sk_X509_new_null());
  for (const auto& c : certs) {
    // The stack's deleter frees each element, so each needs a reference of its own.
    X509_up_ref(c.get());
    sk_X509_push(stack.get(), c.get());
  }
  return stack;
}

// A fresh store holding only the given roots (never the default paths), so
// nothing of this machine's configuration enters the judgement; anchors
// need not be self-signed; server purpose, no host name.
std::optional<int> Judge(const std::vector<X509Ptr>& roots, X509* leaf, STACK_OF(X509) * intermediates,
                         base::Instant now, std::vector<Der>* built, int authLevel, Der* culprit) {
  // Declared before the context, so that it is destroyed after the context that uses it.
  StorePtr store(X509_STORE_new());
  StoreContextPtr ctx(X509_STORE_CTX_new());
  if (!store || !ctx) return X509_V_ERR_OUT_OF_MEM;
  for (const auto& root : roots) X509_STORE_add_cert(store.get(), root.get());
  if (X509_STORE_CTX_init(ctx.get(), store.get(), leaf, intermediates) != 1) {
    certfacts::TakeOpenSSLError();
    return X509_V_ERR_UNSPECIFIED;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  // Lets a chain end at any given root, including one that another certificate issued.
  X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
  X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(now.Unix()));
  X509_VERIFY_PARAM_set_auth_level(param, authLevel);
  X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
  const int verdict = X509_verify_cert(ctx.get());
  certfacts::TakeOpenSSLError();
  if (verdict == 1) {
    if (built != nullptr) {
      STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx.get());
      // The chain is borrowed from the context, so its certificates are copied out as DER before
      // the context goes.
      for (int i = 0; i < sk_X509_num(chain); ++i) built->push_back(DerOf(sk_X509_value(chain, i)));
    }
    return std::nullopt;
  }
  const int error = X509_STORE_CTX_get_error(ctx.get());
  if (culprit != nullptr && X509_STORE_CTX_get_current_cert(ctx.get()) != nullptr) {
    *culprit = DerOf(X509_STORE_CTX_get_current_cert(ctx.get()));
  }
  // A failed run that recorded no error must not be returned as X509_V_OK.
  return error != X509_V_OK ? error : X509_V_ERR_UNSPECIFIED;
}

}  // namespace vantrel::adapter::probe
