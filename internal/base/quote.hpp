// Go's formatting verbs that messages use: %q and %g.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::base {

// Go's strconv.Quote: double quotes, \a \b \f \n \r \t \v \\ \", other
// unprintable runes as \xNN (bytes of invalid UTF-8 and below U+0080), \uNNNN
// or \UNNNNNNNN; printable runes (IsPrint) are kept as they are.
std::string Quote(std::string_view s);

// Go's %g of a float64: the shortest decimal that reads back the same, with
// an exponent ("1e+06", "1e-05") where %g would use one.
std::string FormatG(double v);

}  // namespace vantrel::base
