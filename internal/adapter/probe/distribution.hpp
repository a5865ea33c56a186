// Which Linux distribution this is, and where its own CA bundle lies: what
// a runtime built by the distribution reads, and what the platform's store
// row judges.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"

namespace vantrel::adapter::probe {

// "/etc/os-release", then "/usr/lib/os-release".
const std::vector<std::string>& LinuxReleases();

// Where the platform's own store is looked for, in order.
const std::vector<std::string>& LinuxBundles();

// The ID of the first release file that exists ("debian", "arch", ...), or
// "linux" when none can be read or its ID is not a plain lower-case word.
std::string Distribution(const file::Source& source, const std::vector<std::string>& releases);

// The first of the bundles that exists; one that exists but cannot be read
// still counts as found.
std::optional<std::string> FirstBundle(const file::Source& source,
                                       const std::vector<std::string>& bundles);

}  // namespace vantrel::adapter::probe
