// Every Python interpreter a command typed at a prompt could start: the
// commands python, python3, pip and pip3 along PATH, followed to the
// interpreter each runs.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/probe/python/machine.hpp"
#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe::python {

// In the order first met. Two paths to one executable in one environment
// are one interpreter; an app execution alias is asked while it is found.
std::vector<Interpreter> Interpreters(const base::Context& ctx, const Machine& m,
                                      const std::vector<std::string>& pathDirs);

// The executable's identity key, a NUL, and the key of the virtual
// environment it runs in (a folder holding pyvenv.cfg), if any.
std::string Identity(const Machine& m, const std::string& path);

}  // namespace vantrel::adapter::probe::python
