// The request tool: what a PKCS #10 certificate signing request asks for -
// names, key, extensions, attributes - and what in it a public certificate
// authority refuses, without connecting anywhere.
#pragma once

#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::csr {

// The outcome for the request in `raw` (PEM, base64 or DER); input that is
// no request this tool can read is a spec::Refusal. Challenge passwords and
// private keys in the input are never decoded, kept or shown.
base::Result<spec::Outcome> Decode(std::string_view raw);

}  // namespace vantrel::tool::csr
