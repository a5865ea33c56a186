// The checks of a save's folder and file name, made before anything runs.
// A saved report is often opened on Windows, so names Windows refuses are
// refused here too, on every system.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::gui::flow {

// Where a save would write, or the sentence that says why it cannot.
struct Target {
  std::string Path{};  // folder and name joined and cleaned; empty when refused
  std::string Said{};  // empty when accepted
};

// Checks the folder (absolute: it begins with "/") and the name (no
// character below U+0020 nor < > : " / \ | ? *, not a device name once
// `ending` is added when the name lacks it, letter case aside).
Target target(std::string_view folder, std::string_view name, std::string_view ending);

// Whether Windows keeps `name` for a device: what stands before its first
// dot, less trailing blanks and in upper case, is CON, PRN, AUX or NUL, or
// COM or LPT followed by one port digit (1 to 9, ¹, ² or ³).
bool keptForADevice(std::string_view name);

}  // namespace vantrel::gui::flow
