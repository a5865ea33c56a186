/*
 * Starts the vantrel program as a child process and brings back what it printed and how it ended.
 * commandLine() works out the program's path, from a given folder or else from the folder of the
 * running program. Run() then checks that the file is there, spawns it, and waits while passing
 * the input in and collecting both outputs. A failure on the way is not thrown but recorded in the
 * returned Process, whose later fields then keep their defaults.
 */
#include "internal/gui/flow/command_line.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "internal/base/errno_text.hpp"
#include "internal/base/path.hpp"
#include "internal/base/spawn.hpp"
#include "internal/base/spawn_wait.hpp"

namespace vantrel::gui::flow {
namespace {

constexpr std::string_view kProgram = "vantrel";

base::Result<std::string> ownFolder() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path off without an error, so a full buffer of 4096 bytes counts as too
  // long. errno says nothing in that case, hence the code chosen by hand.
  if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) {
    const int e = n < 0 ? errno : ENAMETOOLONG;
    return base::Fail(base::Errorf("the system did not say where this program's file is: {}",
                                   base::ErrnoText(e)));
  }
  return base::DirPath(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

// The system's words for a refused start, less our own framing.
base::Error startRefusal(const base::Error& err) {
  // Puts the system's text in front and keeps the old error wrapped inside. An error of another
  // kind passes unchanged.
  if (const auto* fault = base::As<base::StartFault>(err))
    return base::Error::Wrap(base::ErrnoText(fault->err), err);
  return err;
}

}  // namespace

base::Result<std::string> commandLine(const std::string& folder) {
  std::string dir = folder;
  if (dir.empty()) {
    auto own = ownFolder();
    if (!own) return base::Fail(own.error());
    dir = std::move(*own);
  }
  // Adds a slash where none ends the folder: "/opt/tools" gives "/opt/tools/vantrel", and "/"
  // gives "/vantrel".
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + std::string(kProgram);
}

Process commandLinePort::Run(const base::Context& ctx, const std::vector<std::string>& args,
                             const std::optional<std::string>& input) const {
  Process p;
  auto program = commandLine(folder_);
  if (!program) {
    p.Program = std::string(kProgram);
    p.StartFailed = program.error();
    return p;
  }
  p.Program = *program;
  struct stat st {};
  // Just a file that does not exist counts as missing. After any other failure of stat the start
  // is still tried, and its own error tells the reason.
  if (::stat(p.Program.c_str(), &st) != 0 && errno == ENOENT) {
    p.Missing = true;
    return p;
  }

  // Spawned on the worker that waits, so the child dies with it.
  auto child = base::Spawn({.executable = p.Program,
                            .arguments = args,
                            .environment = std::nullopt,
                            .stdin_pipe = input.has_value()});
  if (!child) {
    p.StartFailed = startRefusal(child.error());
    return p;
  }
  // Both outputs are capped, and Over() reports afterwards that a cap was passed.
  Capped out(MaxDocument), err(MaxPrinted);
  // Only vantrel's own group: what it starts itself it ends itself.
  const auto killGroup = [](base::Child& c) { ::killpg(c.Pid(), SIGKILL); };
  // Blocks until the child is done or `ctx` stops it. killpg takes the child's pid as a group id,
  // so the child has to lead its own group. The input is a view of the caller's string, which
  // lives until this call returns.
  const base::Collected got = base::WaitCollecting(
      *child, ctx,
      {.input = input ? std::optional<std::string_view>(*input) : std::nullopt,
       .out = &out,
       .err = &err,
       .grace = stopWait,
       .stop = killGroup,
       .late = {}});
  p.Out = out.Take();
  p.OutTooLong = out.Over();
  p.Printed = err.Take();
  p.PrintedTooLong = err.Over();
  p.Code = got.code;
  p.Stopped = got.state;
  return p;
}

}  // namespace vantrel::gui::flow
