#include "internal/app/cli/version.hpp"

#include <fmt/format.h>

#include "internal/app/cli/fault.hpp"

namespace vantrel::app::cli {

std::string VersionText() {
  return fmt::format(
      "{}: {}\n"
      "report schema: {}\n"
      "tool schema: {}\n"
      "compiler: g++ {}.{}.{}\n"
      "platform: {}/{}\n",
      kProgram, kProgramVersion, kReportSchemaVersion, kToolSchemaVersion, __GNUC__,
      __GNUC_MINOR__, __GNUC_PATCHLEVEL__, kOS, kArch);
}

}  // namespace vantrel::app::cli
