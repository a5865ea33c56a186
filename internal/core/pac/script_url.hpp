// What a PAC script is told of the URL it is asked about, cut as browsers
// cut it: for https the scheme, host and port only, since the path and query
// travel encrypted and a script from the network has no business with them;
// for http all but the fragment, which never leaves the client. Never a user
// name or password.
#pragma once

#include <string>

#include "internal/base/url.hpp"

namespace vantrel::core::pac {

std::string ScriptURL(base::URL url);

}  // namespace vantrel::core::pac
