// The command line's failure record: an exit code and one sentence, printed
// once on standard error by the caller that gives up.
#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>

#include "internal/base/error.hpp"
#include "internal/core/example/example.hpp"
#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {

struct Fault {
  core::exitcode::Code code{};
  std::string message{};

  const std::string& Text() const { return message; }
  bool operator==(const Fault&) const = default;
};

// The command line was not readable (exit code 2).
template <class... Args>
Fault UsageFault(fmt::format_string<Args...> f, Args&&... args) {
  return Fault{core::exitcode::Code::Usage, fmt::format(f, std::forward<Args>(args)...)};
}

// The command line was read and asks for something refused (exit code 3).
template <class... Args>
Fault ConfigFault(fmt::format_string<Args...> f, Args&&... args) {
  return Fault{core::exitcode::Code::Config, fmt::format(f, std::forward<Args>(args)...)};
}

// The name every message and text of the command line uses.
inline constexpr const char* kProgram = "vantrel";
using core::example::kExampleAddress;

// Standard input is a terminal: the readers of standard input compare by
// identity and word their own refusal.
extern const base::Error ErrNothingPiped;

}  // namespace vantrel::app::cli
