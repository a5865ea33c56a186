// One proxy server entry as a place writes it; for this package only.
#pragma once

#include <optional>
#include <string_view>

#include "internal/core/proxy/lens.hpp"

namespace vantrel::core::proxy {

// "[proto=][scheme://][user@]host[:port][/path]"; nullopt when no address
// is left.
std::optional<Server> parseServer(std::string_view entry);

}  // namespace vantrel::core::proxy
