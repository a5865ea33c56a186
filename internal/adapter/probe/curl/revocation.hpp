// Whether a certificate says where its revocation can be checked.
#pragma once

#include <cstdint>
#include <span>

#include "internal/base/error.hpp"

namespace vantrel::adapter::probe::curl {

// True when the certificate names a CRL distribution point or an OCSP
// server address (as URIs); an error when it cannot be read.
base::Result<bool> NamesRevocation(std::span<const std::uint8_t> der);

}  // namespace vantrel::adapter::probe::curl
