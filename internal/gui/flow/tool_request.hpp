// What the window hands vantrel to run one tool: the command line, the
// request document on its standard input, and how long it may take.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::gui::flow {

// A tool run is stopped this long after it began.
inline constexpr std::chrono::seconds ToolLimit{20};

// tool <id> --request - --json
std::vector<std::string> ToolArgs(std::string_view tool);

// The request "1.0" as compact JSON: schema_version, tool, then inputs with
// each text as {"text": ...}, input names in byte order.
std::string ToolInput(std::string_view tool, const std::map<std::string, std::string>& inputs);

}  // namespace vantrel::gui::flow
