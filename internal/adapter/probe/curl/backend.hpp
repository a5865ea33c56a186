// Which TLS backend a curl was built with, from the first line it prints
// for --version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "internal/adapter/probe/runner.hpp"

namespace vantrel::adapter::probe::curl {

// "curl did not report its version"; tested by identity.
extern const base::Error ErrExitedNonZero;

// The line with every parenthesised part removed; a closing parenthesis
// outside any is kept.
std::string WithoutBracketed(std::string_view line);

// The first backend name of the table found in the line outside
// parentheses (exact case), lower-cased; none when the line names none.
std::optional<std::string> BackendIn(std::string_view firstLine);

// Runs the program with --version and reads its first line.
base::Result<std::optional<std::string>> BackendOf(const base::Context& ctx, const Runner& run,
                                                   const std::string& path);

// The sentence for a backend whose judgement this program does not model.
std::string Unmeasured(const std::string& backend);

}  // namespace vantrel::adapter::probe::curl
