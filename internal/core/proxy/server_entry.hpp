// One proxy server entry as a place writes it, and the user information an
// address may carry; for this package only.
#pragma once

#include <optional>
#include <string_view>

#include "internal/core/proxy/lens.hpp"

namespace vantrel::core::proxy {

// "[proto=][scheme://][user@]host[:port][/path]"; nullopt when no address
// is left.
std::optional<Server> parseServer(std::string_view entry);

// Where the user information of a script address's `authority` (the text
// after "scheme://") ends as the runtimes fetch it: its last "@" before the
// first "/", "?" or "#"; npos when it carries none.
std::size_t userInfoEnd(std::string_view authority);

}  // namespace vantrel::core::proxy
