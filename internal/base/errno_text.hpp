// The sentence of an errno value, in the lower case our messages use.
#pragma once

#include <string>

namespace vantrel::base {

std::string ErrnoText(int err);

}  // namespace vantrel::base
