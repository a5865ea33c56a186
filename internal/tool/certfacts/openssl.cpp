/*
 * Starts OpenSSL once per process, empties its error queue after a failure, and reads public keys
 * on top of both.
 */
#include "internal/tool/certfacts/openssl.hpp"

#include <mutex>

#include <openssl/crypto.h>
#include <openssl/err.h>

namespace vantrel::tool::certfacts {

void StartOpenSSL() {
  static std::once_flag once;
  std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); });
}

std::string TakeOpenSSLError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
  return reason != nullptr ? reason : "unknown";
}

PKeyPtr OpenSSLKey(std::span<const std::uint8_t> spki) {
  StartOpenSSL();
  // d2i_PUBKEY moves p past what it read, so p ends short of the input when bytes follow the key.
  const unsigned char* p = spki.data();
  PKeyPtr key(d2i_PUBKEY(nullptr, &p, static_cast<long>(spki.size())));
  if (!key || p != spki.data() + spki.size()) {
    // Called to clear the queue; the reason is dropped.
    TakeOpenSSLError();
    return nullptr;
  }
  return key;
}

}  // namespace vantrel::tool::certfacts
