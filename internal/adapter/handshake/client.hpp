// The TLS client of layer L4 over OpenSSL: it verifies nothing, notes that
// the server's certificates arrived and that a client certificate was asked
// for (and answers with none), offers h2 and http/1.1, and accepts whatever
// the server chose from TLS 1.2 up. It judges nothing: layer L5 does.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/core/handshake/handshake.hpp"

namespace vantrel::adapter::handshake {

using ClientContext = std::shared_ptr<SSL_CTX>;

// One for every Shake value; OpenSSL must have been started.
base::Result<ClientContext> NewClientContext();

// What a completed handshake negotiated, the chain still as DER.
struct Negotiated {
  core::handshake::Presented shown;  // Chain and Name left empty
  std::vector<core::handshake::Block> chain;
};

// The most a TLS 1.3 handshake that carried a certificate request waits,
// after it completed, for the server to refuse the client without one.
inline constexpr std::chrono::milliseconds kCertificateVerdictWait{250};

// A new, never resumed handshake over `fd` (an open, non-blocking socket),
// bounded by the context. SNI goes to a name, never to an address. Fails
// with ErrTimeout, ErrRejected, ErrCertificateRequired or an EndedHere error.
base::Result<Negotiated> Negotiate(const base::Context& ctx, SSL_CTX* tls, int fd, const std::string& serverName);

// At most 240 bytes of `text`, cut on a character boundary, then "...".
std::string Bounded(std::string text);

}  // namespace vantrel::adapter::handshake
