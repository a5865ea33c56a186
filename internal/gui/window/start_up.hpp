// The entry of the windowed program: prepares the process, opens the one
// window and decides the exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "internal/gui/window/launch.hpp"

namespace vantrel::gui::window {

// The running total of bytes the program has allocated on its heap.
using Allocated = std::function<std::uint64_t()>;

// 0 after the window closed, 130 when an interrupt closed it, 1 when no
// window could be opened or the gallery could not be shown.
int Run(std::vector<std::string> args, const Writer& errOut, Allocated allocated);
// Run with the program's arguments and standard error.
int Main(int argc, char** argv, Allocated allocated);

}  // namespace vantrel::gui::window
