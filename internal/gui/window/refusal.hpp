// What the window says when it cannot open: one sentence on standard error
// and, where a desktop can show one, the same in a message box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/gui/window/launch.hpp"
#include "internal/gui/window/said.hpp"

namespace vantrel::gui::window {

// The toolkit's own words from the log: the text after "Cause:" on the last
// line that has one; else the failure raised while showing; else empty.
std::string CauseFrom(std::string_view logged, const std::optional<std::string>& failure);
// The refusal sentence, quoting the cause when there is one.
std::string Refusal(std::string_view cause);
// A critical message box in plain text, owned by no window.
void SayInADialog(std::string_view title, std::string_view body);

struct Refuse {
  const Said* said = nullptr;
  Writer errOut;
  base::Error loaded;  // what loading for "--software-gl" gave
  bool dialog = true;  // false before the toolkit can show a box

  void operator()(const base::Error& why, const std::optional<std::string>& failure) const;
};

}  // namespace vantrel::gui::window
