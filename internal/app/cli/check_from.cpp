#include <algorithm>

#include "internal/app/cli/options.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/switches/switches.hpp"

namespace vantrel::app::cli {

std::optional<Fault> Options::CheckFrom() {
  if (from.empty()) {
    return ConfigFault(
        "--from was given no file. Name a report saved with --json, or give a single dash to "
        "read one from standard input");
  }
  if (!target.empty()) {
    return ConfigFault("--from writes a report saved earlier, and {} asks for a new run. Use one "
                       "of them",
                       base::Quote(target));
  }
  if (Given("redact")) {
    return ConfigFault(
        "--redact masks a report while a run makes it, and the one --from names was made "
        "already. For a masked copy, run {} against the URL again with --redact",
        kProgram);
  }
  for (const core::switches::Switch& row : core::switches::All()) {
    if (Given(row.Name) && std::ranges::find(AlongsideFrom(), row.Name) == AlongsideFrom().end()) {
      return ConfigFault(
          "--{} shapes a run, and --from runs nothing - it writes a report saved earlier. Leave "
          "--{} out",
          row.Name, row.Name);
    }
  }
  if (auto fault = CheckFormat()) return fault;
  if (auto fault = CheckChannels()) return fault;
  return CheckOut();
}

}  // namespace vantrel::app::cli
