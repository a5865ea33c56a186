// The trust probe of Python: every interpreter a prompt could start is
// asked what its default TLS context trusts, and the presented chain is
// judged by that, one row per interpreter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::python {

// `start` makes a runner whose children go without the named variables.
using Starter = std::function<Runner(std::vector<std::string> withheld)>;

core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::AppAlias alias, file::List files,
                         Starter start, std::vector<std::string> pathDirs, std::string platform, bool addressed,
                         base::Clock now);

}  // namespace vantrel::adapter::probe::python
