#include "internal/app/cli/complain.hpp"

#include <fmt/format.h>

#include "internal/core/redact/redaction.hpp"

namespace vantrel::app::cli {

std::string MaskCredentials(std::string_view text) {
  return core::redact::New(core::redact::Mode::kCredentials, {}).Text(text);
}

core::exitcode::Code Complain(const Fault& fault, const Environment& env) {
  // A failure to say why the program failed has nowhere left to go.
  (void)env.stderr(fmt::format("{}: {}\n", kProgram, MaskCredentials(fault.Text())));
  return fault.code;
}

}  // namespace vantrel::app::cli
