/*
 * Starts one child and turns the way it ended into an Output or an error. A path that is not
 * absolute and a context already done are refused before anything is spawned; after that both
 * streams are collected while the child is waited for. A failed wait, a stop by the context and
 * output held open are judged in that order, and what passes them becomes the Output.
 */
#include "internal/adapter/probe/runner.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/quote.hpp"
#include "internal/base/spawn.hpp"
#include "internal/base/spawn_wait.hpp"

namespace vantrel::adapter::probe {

const base::Error ErrNotAbsolute = base::Error::New(
    "an executable has to be an absolute path, not a name for somebody else's PATH to resolve");

namespace {

// What the grace ran out on: a descendant still held an output open.
const base::Error errOutputHeld =
    base::Error::New("its output was still held open when the wait for it ended");

}  // namespace

base::Result<Output> Start(const base::Context& ctx,
                           const std::optional<std::vector<std::string>>& environment,
                           const std::string& executable,
                           const std::vector<std::string>& arguments) {
  // The empty test comes first because front() on an empty string is undefined.
  if (executable.empty() || executable.front() != '/')
    return base::Fail(
        base::Wrapf(ErrNotAbsolute, "{}: {}", ErrNotAbsolute.Message(), base::Quote(executable)));
  if (ctx.Done()) return base::Fail(ctx.Err());
  auto child = base::Spawn({executable, arguments, environment, false});
  if (!child) return base::Fail(child.error());

  base::Capped out(kOutputLimit), err(kOutputLimit);
  // Ending the whole tree serves both the stop and the late case, since a descendant may be what
  // holds a pipe open.
  const auto endTree = [](base::Child& c) { c.EndTree(); };
  const base::Collected watch = base::WaitCollecting(
      *child, ctx,
      {.input = std::nullopt, .out = &out, .err = &err, .grace = kWaitDelay, .stop = endTree,
       .late = endTree});
  const int code = watch.code;

  if (watch.failure) return base::Fail(watch.failure);
  if (watch.stopped)
    return base::Fail(
        base::Wrapf(ctx.Err(), "{} was stopped before it answered: {}", executable, ctx.Err()));
  // After a non-zero exit, held output is no error: the caller gets the code and the text
  // collected so far.
  if (code == 0 && watch.held)
    return base::Fail(base::Wrapf(
        errOutputHeld,
        "{} left its output open after it was gone, and this program waited {} for it: {}",
        executable, base::DurationText(kWaitDelay), errOutputHeld));
  Output output;
  output.Stdout = out.Take();
  output.Stderr = err.Take();
  output.ExitCode = code;
  output.Truncated = out.Over() || err.Over();
  return output;
}

}  // namespace vantrel::adapter::probe
