#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmd/vantrel-gui/allocated.hpp"
#include "internal/gui/window/start_up.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto errOut = [](std::string_view text) {
    while (!text.empty()) {
      ssize_t n = ::write(2, text.data(), text.size());
      if (n <= 0) return;
      text.remove_prefix(size_t(n));
    }
  };
  return vantrel::gui::window::Run(std::move(args), errOut, vantrel::gui::Allocated);
}
