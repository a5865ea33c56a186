#include "internal/app/cli/complain.hpp"

#include <fmt/format.h>

#include "internal/adapter/render/visible.hpp"
#include "internal/core/redact/redaction.hpp"

namespace vantrel::app::cli {

std::string MaskCredentials(std::string_view text) {
  return core::redact::New(core::redact::Mode::kCredentials, {}).Text(text);
}

std::string StandardErrorText(std::string_view message) {
  return adapter::render::VisibleLines(MaskCredentials(message));
}

void SayOnStandardError(const Environment& env, std::string_view message) {
  (void)env.stderr(fmt::format("{}: {}\n", kProgram, StandardErrorText(message)));
}

core::exitcode::Code Complain(const Fault& fault, const Environment& env) {
  SayOnStandardError(env, fault.Text());
  return fault.code;
}

}  // namespace vantrel::app::cli
