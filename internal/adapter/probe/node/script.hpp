// What every node is asked: a short script of our own that writes one JSON
// object of the Answer's shape and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::node {

// ES5 only, so that an old node still answers rather than failing to parse.
extern const std::string_view kScript;

// The CA options said, then "-e" and the script.
std::vector<std::string> Arguments(const std::vector<std::string>& said);

}  // namespace vantrel::adapter::probe::node
