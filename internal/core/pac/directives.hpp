// The entries of a FindProxyForURL answer.
#pragma once

#include <string_view>
#include <vector>

#include "internal/core/pac/result.hpp"

namespace vantrel::core::pac {

// Pieces between ";", each cut at its first space into an upper-cased
// keyword and a trimmed endpoint. Nothing else is judged here: an unknown
// keyword is kept, not recognised, and the endpoint is never parsed.
std::vector<Directive> ParseDirectives(std::string_view answer);

}  // namespace vantrel::core::pac
