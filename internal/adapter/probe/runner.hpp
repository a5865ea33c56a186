// Running an outside program the way the probes need it: from an absolute
// path, with nothing on standard input, its two outputs kept up to a cap,
// and ended together with everything it started when the context ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::probe {

// Bytes kept of each output stream.
constexpr std::size_t kOutputLimit = 1048576;
// Grace for a child's pipes after it ended or was stopped.
constexpr base::Duration kWaitDelay = std::chrono::seconds(2);

// A finished child.
struct Output {
  std::string Stdout;
  std::string Stderr;
  int ExitCode = 0;        // -1 when a signal ended it
  bool Truncated = false;  // either stream wrote more than kOutputLimit
};

using Runner =
    std::function<base::Result<Output>(const base::Context& ctx, const std::string& executable,
                                       const std::vector<std::string>& arguments)>;

// "an executable has to be an absolute path, not a name for somebody else's
// PATH to resolve"; tested by identity.
extern const base::Error ErrNotAbsolute;

// Runs the program and waits for it. `environment` none: the child inherits
// this process's environment; given: exactly that list of NAME=value. A
// non-zero exit is no error: the caller reads ExitCode.
base::Result<Output> Start(const base::Context& ctx,
                           const std::optional<std::vector<std::string>>& environment,
                           const std::string& executable,
                           const std::vector<std::string>& arguments);

// The runner whose child inherits this process's environment.
base::Result<Output> Run(const base::Context& ctx, const std::string& executable,
                         const std::vector<std::string>& arguments);

// A runner whose child gets this process's environment, read at each run,
// less the named variables (compared without regard to case).
Runner Without(std::vector<std::string> names);

// `environment` less every entry whose name equals one of `names` without
// regard to case. A name is the first character and everything up to the
// next "=", so a leading "=" belongs to the name.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& environment,
                                            const std::vector<std::string>& names);

}  // namespace vantrel::adapter::probe
