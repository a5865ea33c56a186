/*
 * Connects the ports to the real machine: programs go through the probes' runner, files and folder
 * lists through the guarded readers of the file package, and path tests through stat.
 */
#include <sys/stat.h>

#include "internal/adapter/file/live.hpp"
#include "internal/adapter/proxyconf/proxyconf.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

// The places read here are small; anything larger is not what it claims.
constexpr std::int64_t kFileLimit = 1 << 20;

PathKind livePathTest(const std::string& path) {
  struct stat st {};
  // The order matters: c_str() would end at an embedded NUL and stat would look at a different,
  // shorter path, and a remote path is turned away before stat is called on it.
  if (path.find('\0') != std::string::npos || file::IsRemote(path) || ::stat(path.c_str(), &st) != 0) {
    return PathKind::Missing;
  }
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

}  // namespace

Command CommandOf(probe::Runner run) {
  return [run = std::move(run)](const base::Context& ctx, const std::string& program,
                                const std::vector<std::string>& args) -> base::Result<CommandOutput> {
    base::Result<probe::Output> out = run(ctx, program, args);
    if (!out) return base::Fail(out.error());
    return CommandOutput{.Stdout = std::move(out->Stdout), .ExitCode = out->ExitCode, .Truncated = out->Truncated};
  };
}

Ports LivePorts(Command run, core::proxy::Lookup env) {
  // The cap of 1048576 bytes is given to Open alone.
  return Ports{
      .Run = std::move(run),
      .Open = file::Guarded(file::LiveSource, file::LiveResolve, kFileLimit, {}),
      .List = file::GuardedList(file::LiveFiles, file::LiveResolve, {}),
      .Test = livePathTest,
      .Env = std::move(env),
  };
}

}  // namespace vantrel::adapter::proxyconf
