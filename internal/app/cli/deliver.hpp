// A report in the form asked for, and where it goes.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/core/report/report.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::app::cli {

// The whole document; a JSON document is checked against its schema first.
std::expected<std::string, Fault> RenderReport(const Options& options, const Environment& env,
                                               const core::report::Report& report);

// A JSON document already checked, written; `expected` is its likely size.
std::expected<std::string, Fault> WriteDocument(const tool::jsontext::Value& document,
                                                std::size_t expected = 0);

// To standard output, or atomically to the --out file with a line on
// standard error saying so.
std::optional<Fault> Deliver(const Options& options, std::string_view bytes,
                             const Environment& env);

}  // namespace vantrel::app::cli
