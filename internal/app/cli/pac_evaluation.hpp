// The live PAC evaluation of a diagnosis: the script fetched over the
// connection guard and run in a child copy of this program, whose lookups
// the parent answers with its own DNS queries to the machine's resolvers.
#pragma once

#include <string>
#include <vector>

#include "internal/app/cli/environment.hpp"
#include "internal/core/proxy/proxy.hpp"

namespace vantrel::app::cli {

core::proxy::Evaluate EvaluateScript(AllowedSet allowed, std::vector<std::string> resolvers,
                                     std::string targetURL, std::string targetHost);

}  // namespace vantrel::app::cli
