// The refusals of a file named by a switch (--from, a tool's input file),
// worded from the guarded opener's typed errors.
#pragma once

#include <string>

#include "internal/app/cli/fault.hpp"
#include "internal/base/error.hpp"

namespace vantrel::app::cli {

struct NamedFile {
  std::string by;        // the switch as the user wrote it, such as "--from"
  std::string what;      // what the file should hold, such as "report"
  std::string tooLarge;  // how large is too large, ending in " -"
};

// The refusal for a file that could not be opened or read (exit code 3).
Fault UnreadableNamed(const NamedFile& named, const std::string& path, const base::Error& err);

}  // namespace vantrel::app::cli
