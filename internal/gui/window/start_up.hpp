// The entry of the windowed program: prepares the process, opens the one
// window and decides the exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/window/launch.hpp"

namespace vantrel::gui::window {

// The running total of bytes the program has allocated on its heap.
using Allocated = std::function<std::uint64_t()>;

// Fills the window with the gallery, titled and focused on its "keyboard
// focus" box; an example report that does not read leaves the window as it
// was and gives the error to print.
base::Error ShowCatalogue(Frame& window, const look::Resource& icon);

// 0 after the window closed, by its close button or a first interrupt alike;
// 1 when no window could be opened or the gallery could not be shown. A
// second interrupt leaves at once with 130.
int Run(std::vector<std::string> args, const Writer& errOut, Allocated allocated);
// Run with the program's arguments and standard error.
int Main(int argc, char** argv, Allocated allocated);

}  // namespace vantrel::gui::window
