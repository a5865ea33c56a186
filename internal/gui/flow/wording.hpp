// How outside words and numbers are put into the window's texts.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::gui::flow {

// Trimmed, less every full stop at its end: the text of the table around it
// brings its own.
std::string withoutFullStop(std::string_view text);

// Shortest decimal form, fixed-point, whatever the process locale
// (60 gives "60", 2.5 gives "2.5").
std::string seconds(double value);

}  // namespace vantrel::gui::flow
