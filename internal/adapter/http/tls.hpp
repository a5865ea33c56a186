// A TLS client stream that checks who it talks to, as a careful HTTP client
// does: the chain against this machine's default roots (SSL_CERT_FILE and
// SSL_CERT_DIR count, as they do for OpenSSL's own tools), the host name or
// IP address against the certificate, TLS 1.2 at least, SNI for names only.
#pragma once

#include <memory>
#include <string_view>

#include "internal/adapter/dial/stream.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::http {

// Shakes hands over `raw` (which it then owns) under ctx. Any failure,
// verification included, is an error naming `host`; the raw stream is
// closed then.
base::Result<std::unique_ptr<dial::Stream>> VerifiedTLS(const base::Context& ctx,
                                                        std::unique_ptr<dial::Stream> raw,
                                                        std::string_view host);

}  // namespace vantrel::adapter::http
