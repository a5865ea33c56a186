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

// An OpenSSL object owned with the library's own free function for it:
// Owned<X509, X509_free>.
template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* p) const { Free(p); }
};
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

using PKeyPtr = Owned<EVP_PKEY, EVP_PKEY_free>;
using MDContextPtr = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using X509Ptr = Owned<X509, X509_free>;

// The key of a DER SubjectPublicKeyInfo as OpenSSL holds it, for checking
// signatures; null when OpenSSL cannot read it or bytes follow it.
PKeyPtr OpenSSLKey(std::span<const std::uint8_t> spki);

}  // namespace vantrel::tool::certfacts
