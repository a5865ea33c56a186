// --from: a JSON report saved earlier, written again in the form asked for
// without running anything.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/base/error.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

struct Environment;

// No report this program writes comes near this, from a file or a pipe.
inline constexpr std::int64_t kSavedReportLimit = 32 * 1024 * 1024;

// Reads, decodes and writes the saved report again; 0 once it is written,
// whatever the saved verdict was.
core::exitcode::Code Rewrite(const Options& options, const Environment& env);

// The saved bytes, from the named file or from standard input for "-".
std::expected<std::string, Fault> ReadSaved(const Options& options, const Environment& env);

// Standard input whole, refused beyond the saved-report limit.
std::expected<std::string, Fault> ReadStandardInput(const Environment& env);

// The refusal of the file --from names.
Fault Unreadable(const std::string& path, const base::Error& err);

}  // namespace vantrel::app::cli
