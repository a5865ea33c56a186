// The two launch switches of the window and the arguments it was given.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::gui::window {

// Where start-up complaints go: standard error in the program.
using Writer = std::function<void(std::string_view)>;

struct Launch {
  bool SoftwareGL = false;  // "--software-gl" was given
  bool Catalogue = false;   // "--catalogue" was given
  std::vector<std::string> Args;  // every argument, unchanged, for a restart
};

// Switches match exactly and case-sensitively; anything else ("-catalogue",
// "--catalogue=1", "--Catalogue") is kept in Args and otherwise ignored.
Launch ReadLaunch(std::vector<std::string> args);

}  // namespace vantrel::gui::window
