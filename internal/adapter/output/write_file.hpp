// Report files are written so that the final name holds either the whole new
// report or what it held before.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"

namespace vantrel::adapter::output {

// Writes `bytes` under a temporary name beside `path` (mode 0600, flushed to
// disk) and renames it over `path`. A link at `path` is itself replaced; its
// target is never written. Folders, devices, named pipes and sockets, reached
// directly or through a link, are refused before anything is created; so is a
// name standing for an open descriptor (/dev/stdout, /dev/fd/N, /proc/*/fd/N).
base::Error WriteFile(const std::string& path, std::string_view bytes);

}  // namespace vantrel::adapter::output
