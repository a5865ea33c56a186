// What the Python probe works with, and what it learns of each
// interpreter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/python/answer.hpp"
#include "internal/adapter/probe/runner.hpp"

namespace vantrel::adapter::probe::python {

struct Machine {
  file::Source source;
  file::Resolve resolve;
  file::AppAlias alias;
  file::List files;
  Runner run;
  std::string platform;  // "linux" here; "windows" reads aliases and launchers
  bool addressed = false;  // the target's host is an IP address
};

struct Interpreter {
  std::string path;
  std::vector<std::string> selectedBy;  // "PATH", then each command that led here first
  bool asked = false;
  std::optional<Answer> reply;  // when asked and understood
  std::string why;              // when asked and not understood
};

// Asks the interpreter at `path` with the script; `why` is empty when the
// answer was understood.
struct Asked {
  std::optional<Answer> reply;
  std::string why;
};
Asked Ask(const base::Context& ctx, const Runner& run, const std::string& path);

}  // namespace vantrel::adapter::probe::python
