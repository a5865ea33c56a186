// What every use of OpenSSL in this program shares: owning handles, and a
// start that never reads an OpenSSL configuration file, so OPENSSL_CONF and
// the system's openssl.cnf cannot change what the program checks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace vantrel::tool::certfacts {

// Safe to call from any thread, any number of times; call before any other
// OpenSSL function.
void StartOpenSSL();

// The reason of the oldest queued OpenSSL error ("unknown" when none), and
// the queue cleared, so errors never leak from one check into the next.
std::string TakeOpenSSLError();

struct OpenSSLFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(X509* p) const { X509_free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, OpenSSLFree>;
using MDContextPtr = std::unique_ptr<EVP_MD_CTX, OpenSSLFree>;
using X509Ptr = std::unique_ptr<X509, OpenSSLFree>;

// The key of a DER SubjectPublicKeyInfo as OpenSSL holds it, for checking
// signatures; null when OpenSSL cannot read it or bytes follow it.
PKeyPtr OpenSSLKey(std::span<const std::uint8_t> spki);

}  // namespace vantrel::tool::certfacts
