// Host names in any script turned into the ASCII form resolvers, servers and
// proxies see. Narrow on purpose: lower-casing and Punycode only, no
// composition or mapping tables, and a sentence for whatever that cannot
// convert faithfully.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"

namespace vantrel::core::idna {

// An all-ASCII name comes back unchanged; otherwise the name is lower-cased
// and each label holding a non-ASCII byte is replaced by Convert of it. The
// first label that fails ends the conversion.
base::Result<std::string> ToASCII(std::string_view host);

// One label's "xn--" form.
base::Result<std::string> Convert(std::string_view label);

}  // namespace vantrel::core::idna
