/*
 * Answers interrupts in two steps: the first cancels the run, the second ends the process.
 * SignalDefences gives OnTheSecond to its watcher, which supplies the wait.
 */
#include "internal/app/cli/interrupt.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include "internal/adapter/keys/key_terminal.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

void OnTheSecond(const InterruptWait& wait, const Writer& errors,
                 const std::function<void()>& cancel, const std::function<void(int)>& leave) {
  // A false wait ends the handling: here nothing is cancelled, and after the first interrupt the
  // cancelled run is left to finish by itself.
  if (!wait()) return;
  cancel();
  if (!wait()) return;
  // Nothing more can be reported than this line.
  (void)errors(
      fmt::format("{}: interrupted again, leaving at once - no report was produced\n", kProgram));
  leave(core::exitcode::Code::Interrupted.Int());
}

SignalDefences::SignalDefences(Writer errors, std::function<void()> cancelRun)
    : watcher_(
          [errors = std::move(errors), cancel = std::move(cancelRun)](const InterruptWait& wait) {
            OnTheSecond(wait, errors, cancel, [](int code) {
              adapter::keys::SetBackBeforeLeaving();
              // _exit runs no destructors or exit handlers, so the setting back has to come before
              // it.
              _exit(code);
            });
          },
          adapter::keys::SetBackBeforeLeaving) {}

}  // namespace vantrel::app::cli
