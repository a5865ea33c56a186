// Bootstring with the Punycode parameters, encoding only: host names are
// turned into their ASCII form, never read back.
#pragma once

#include <string>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::core::idna {

// The Punycode digits of `code_points`: the basic code points first, then
// "-" when there was one, then the insertions, with lower-case digit letters.
base::Result<std::string> Punycode(const std::vector<char32_t>& code_points);

}  // namespace vantrel::core::idna
