// The window's Port: vantrel from the window's own folder, never from PATH,
// started through the program's one spawn helper.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/gui/flow/port.hpp"

namespace vantrel::gui::flow {

// How long a run waits for the child's output pipes once its context has
// ended or the child has exited.
inline constexpr std::chrono::seconds stopWait{3};

// The full path of vantrel in `folder`; an empty folder is the folder of the
// running program's own file. Fails only when the system does not say where
// that file is.
base::Result<std::string> commandLine(const std::string& folder = {});

// Starts vantrel as a child in its own process group that dies with the
// worker waiting for it, keeps its outputs within MaxDocument and
// MaxPrinted, and kills its group when the context ends. Nothing escapes
// as an error: every failure is a field of the Process.
class commandLinePort final : public Port {
 public:
  commandLinePort() = default;
  // Looks for vantrel in `folder` instead (tests point it at scripts).
  explicit commandLinePort(std::string folder) : folder_(std::move(folder)) {}

  Process Run(const base::Context& ctx, const std::vector<std::string>& args,
              const std::optional<std::string>& input) const override;

 private:
  std::string folder_;
};

}  // namespace vantrel::gui::flow
