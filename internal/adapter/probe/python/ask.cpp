/*
 * Runs the probe script in one interpreter and turns its output into either an answer or a
 * sentence saying why there is none.
 */
#include <fmt/format.h>

#include "internal/adapter/probe/python/machine.hpp"
#include "internal/adapter/probe/python/script.hpp"

namespace vantrel::adapter::probe::python {

Asked Ask(const base::Context& ctx, const Runner& run, const std::string& path) {
  auto out = run(ctx, path, Arguments());
  if (!out) return {std::nullopt, fmt::format("python could not be asked for its certificate list: {}", out.error())};
  // Tested before the exit code and the decoding, so a cut-off list is reported as incomplete
  // rather than as broken JSON.
  if (out->Truncated) return {std::nullopt, "python answered with more than this program keeps, so the list it sent is incomplete"};
  if (out->ExitCode != 0) return {std::nullopt, fmt::format("python exited with {} when asked for its certificate list", out->ExitCode)};
  auto answer = Decode(out->Stdout);
  if (!answer) return {std::nullopt, fmt::format("python's answer was not the JSON this program asked for: {}", answer.error())};
  // Decoding alone does not guarantee these two fields; past this check a reply has both.
  if (answer->Version.empty() || !answer->Flags) {
    return {std::nullopt, "python's answer was not the JSON this program asked for: the version or the verification flags are missing"};
  }
  return {std::move(*answer), ""};
}

}  // namespace vantrel::adapter::probe::python
