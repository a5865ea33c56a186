// Go's number reading, independent of the locale: the command line reads
// its time limits with it, and a tool reads JSON numbers as Go would.
#pragma once

#include <expected>
#include <string_view>

namespace vantrel::base {

enum class NumberFault { Syntax, Range };

// Go's strconv.ParseFloat for 64 bits: sign, fraction, exponent,
// hexadecimal forms with a p exponent, underscores between digits, inf,
// infinity and nan in any case. Values beyond the largest double are
// refused as out of range; values below the smallest round to zero.
std::expected<double, NumberFault> ParseFloat(std::string_view text);

}  // namespace vantrel::base
