// Why bytes given as a certificate or a request are not one, in the reader's
// own words, so a refusal never denies what its sentence just said: bytes
// that are DER of another shape are told apart from bytes that are no DER,
// and a structure people often hand over by mistake is named without any
// of it being shown.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/certfacts/der.hpp"

namespace vantrel::tool::certfacts {

// One clause of a reader's refusal, as the reader words it.
base::Error Refuse(std::string clause);

// "it is not DER" unless `in` is one whole, well-formed DER element; then
// "it is a PKCS #7 structure", "it is a PKCS #8 private key", "it is an
// encrypted PKCS #8 private key", "it is an EC private key", "it is an RSA
// private key", or "it is DER, but not shaped as a " and `thing`
// ("certificate", "certificate request").
base::Error NotShapedAs(der::Bytes in, std::string_view thing);

}  // namespace vantrel::tool::certfacts
