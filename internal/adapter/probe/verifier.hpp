// The OpenSSL verifier under every judgement of a chain: certificates read
// whole, and one verification over a fresh store holding only the roots
// given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::probe {

using Der = std::vector<std::uint8_t>;
using tool::certfacts::X509Ptr;

struct StackFree {
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
using StackPtr = std::unique_ptr<STACK_OF(X509), StackFree>;

// One whole DER certificate as OpenSSL reads it; nothing may follow it.
// Each distinct DER is decoded once per process and shared by every store
// that holds it: the caller gets its own reference, and must not change
// the certificate.
base::Result<X509Ptr> Parse(const Der& der);

// The DER OpenSSL holds for a certificate.
Der DerOf(X509* cert);

// A stack holding its own references to the certificates.
StackPtr StackOf(const std::vector<X509Ptr>& certs);

// Verifies the leaf for a TLS server at `now`, without a host name, with
// only `roots` trusted, partial chains allowed and the authentication level
// given (0: the path alone; a runtime's key rules are its row's to apply).
// None when it verifies, and then the chain OpenSSL built into `built`
// when one is given; otherwise OpenSSL's error number, and the certificate
// at fault into `culprit` when one is given.
std::optional<int> Judge(const std::vector<X509Ptr>& roots, X509* leaf, STACK_OF(X509) * intermediates,
                         base::Instant now, std::vector<Der>* built = nullptr, int authLevel = 0,
                         Der* culprit = nullptr);

}  // namespace vantrel::adapter::probe
