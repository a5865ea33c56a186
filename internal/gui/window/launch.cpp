/*
 * Notes which switches are present and keeps the whole argument list.
 */
#include "internal/gui/window/launch.hpp"

namespace vantrel::gui::window {

Launch ReadLaunch(std::vector<std::string> args) {
  Launch launch;
  for (const std::string& arg : args) {
    if (arg == "--catalogue") launch.Catalogue = true;
    if (arg == "--software-gl") launch.SoftwareGL = true;
  }
  // Moved only now, since the loop reads args.
  launch.Args = std::move(args);
  return launch;
}

}  // namespace vantrel::gui::window
