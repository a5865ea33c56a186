// What every node is asked: a short script of our own that writes one JSON
// object of the Answer's shape and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::node {

// Runs on any node from v0.12: no syntax newer than that.
extern const std::string_view kScript;

// The CA options said, then "-e" and the script.
std::vector<std::string> Arguments(const std::vector<std::string>& said);

}  // namespace vantrel::adapter::probe::node
