// The places on this machine, besides the process's own environment, where
// programs find their proxy: the GNOME desktop's settings, /etc/environment
// and systemd's default environment for services. Each place that exists
// gives one lens; one that cannot be read gives a lens saying why.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/core/proxy/lens.hpp"

namespace vantrel::adapter::proxyconf {

// What a finished program gave back; standard error is not kept.
struct CommandOutput {
  std::string Stdout{};
  int ExitCode = 0;
  bool Truncated = false;  // the output was cut at the runner's cap
};

// Runs a program, named by its absolute path, with arguments under a
// context. A non-zero exit is an answer, not an error.
using Command = std::function<base::Result<CommandOutput>(
    const base::Context& ctx, const std::string& program, const std::vector<std::string>& args)>;

enum class PathKind { Missing, File, Folder, Other };
// What a path is, links followed; Missing also when it cannot be looked at.
using PathTest = std::function<PathKind(const std::string& path)>;

struct Ports {
  Command Run{};
  file::Source Open{};  // guarded, under a byte cap
  file::List List{};    // the files of a folder, in name order
  PathTest Test{};
  core::proxy::Lookup Env{};  // this process's environment
};

// The lenses of the places that exist here, in the order gnome,
// etc_environment, systemd. Never fails: a failure is an unreadable lens.
std::vector<core::proxy::Lens> Read(const base::Context& ctx, const Ports& ports);

// A Command over the probes' runner; standard error is not kept.
Command CommandOf(probe::Runner run);

// The live ports over a runner and the process environment.
Ports LivePorts(Command run, core::proxy::Lookup env);

}  // namespace vantrel::adapter::proxyconf
