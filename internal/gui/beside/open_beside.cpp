#include "internal/gui/beside/open_beside.hpp"

#include <signal.h>

#include <chrono>

#include "internal/base/spawn.hpp"
#include "internal/base/spawn_wait.hpp"

namespace vantrel::gui::beside {
namespace {

// setsid -w runs the opener in a new session and ends with its exit code;
// the address is an argument of the script, never part of it.
constexpr const char* kShell = "/bin/sh";
constexpr const char* kScript = "exec /usr/bin/setsid -w xdg-open \"$1\" >/dev/null 2>&1";
constexpr std::size_t kKept = 4096;

}  // namespace

flow::Process openerPort::Run(const base::Context& ctx, const std::vector<std::string>& args,
                              const std::optional<std::string>&) const {
  flow::Process p;
  p.Program = "xdg-open";
  std::vector<std::string> arguments{"-c", kScript, "xdg-open"};
  arguments.insert(arguments.end(), args.begin(), args.end());
  auto child =
      base::Spawn({.executable = kShell, .arguments = arguments, .environment = std::nullopt});
  if (!child) {
    p.StartFailed = child.error();
    return p;
  }
  base::Capped out(kKept), err(kKept);
  const base::Collected got =
      base::WaitCollecting(*child, ctx,
                           {.input = std::nullopt,
                            .out = &out,
                            .err = &err,
                            .grace = std::chrono::seconds(1),
                            // Only the waiting shell's group: the opener's own session, and a
                            // browser it started, go on.
                            .stop = [](base::Child& c) { ::killpg(c.Pid(), SIGKILL); },
                            .late = {}});
  p.Code = got.code;
  p.Stopped = got.state;
  return p;
}

base::Error NotOpened(const flow::Process& process) {
  if (process.Stopped) return {};
  if (process.StartFailed) return process.StartFailed;
  if (process.Code == 0) return {};
  return base::Errorf("the desktop's opener {} ended with exit code {}", process.Program,
                      process.Code);
}

void OpenBeside(const Wait& wait, const base::Context& ctx, const QUrl& address, Opened done) {
  wait(ctx, std::make_shared<openerPort>(), {address.toString(QUrl::FullyEncoded).toStdString()},
       std::nullopt, [done = std::move(done)](flow::Process process) { done(NotOpened(process)); });
}

}  // namespace vantrel::gui::beside
