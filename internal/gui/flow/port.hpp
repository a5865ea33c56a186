// How the window reaches vantrel: one run of the program, given its
// arguments and standard input, ends in a Process record. Nothing here
// touches the toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/capped.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::gui::flow {

// The most of a run's standard output and standard error the window keeps.
inline constexpr std::size_t MaxDocument = 33554432;  // 32 MiB
inline constexpr std::size_t MaxDocumentMiB = MaxDocument >> 20;
inline constexpr std::size_t MaxPrinted = 65536;      // 64 KiB
// How long after its own time limit a diagnosis may run before the window
// stops it.
inline constexpr std::chrono::seconds Grace{30};
inline constexpr int maxPrintedLines = 20;

// The collector of one output stream of a run.
using Capped = base::Capped;

// The record of one finished run of vantrel.
struct Process {
  std::string Program{};     // the path that was to run
  bool Missing = false;      // the program file does not exist
  base::Error StartFailed{};  // why the system did not start it
  std::string Out{};         // standard output, at most MaxDocument bytes
  bool OutTooLong = false;
  std::string Printed{};     // standard error, at most MaxPrinted bytes
  bool PrintedTooLong = false;
  int Code = 0;              // exit code; -1 after a signal, 0 when it never ran
  // The run's context when the child's end was seen or the kill was sent:
  // none, Canceled or DeadlineExceeded.
  base::Error Stopped{};
};

// Runs vantrel with `args` (the program name not included) and, when given,
// `input` as its standard input; absent input is the null device, which is
// not the same as an empty one. Returns once the process has ended; blocks,
// so it is called on a worker, and may be called from several at once.
class Port {
 public:
  virtual ~Port() = default;
  virtual Process Run(const base::Context& ctx, const std::vector<std::string>& args,
                      const std::optional<std::string>& input) const = 0;
};

}  // namespace vantrel::gui::flow
