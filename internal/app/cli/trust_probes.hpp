// The trust probes this build registers, over the live file operations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/core/trust/trust.hpp"

namespace vantrel::app::cli {

// The folders of a PATH value, in order; empty entries are dropped.
std::vector<std::string> PathDirectories(const std::optional<std::string>& path);

// The probe map, keyed by family ID. `addressed`: the target is an IP
// address rather than a name; `home`: the account's home folder, empty when
// unknown.
std::map<std::string, core::trust::Probe> LiveTrustProbes(bool addressed, const std::string& home);

}  // namespace vantrel::app::cli
