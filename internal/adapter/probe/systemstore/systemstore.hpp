// The platform's own trust store on Linux: the distribution's CA bundle and
// the hashed certificates OpenSSL reads beside it, as one row of the trust
// matrix. Only the files decide: SSL_CERT_FILE and SSL_CERT_DIR never
// change what the platform's store holds.
#pragma once

#include "internal/adapter/file/guard.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::systemstore {

// The probe registered as "system-store". It never fails: every obstacle
// becomes the row's NotAssessed sentence.
core::trust::Probe Probe(file::Source source, file::List files, base::Clock now);

}  // namespace vantrel::adapter::probe::systemstore
