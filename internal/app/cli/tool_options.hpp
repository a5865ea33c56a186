// The switches of one tool run, read and checked before any input is.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "internal/app/cli/fault.hpp"
#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::app::cli {

struct ToolOptions {
  const tool::spec::Tool* tool = nullptr;
  // Input name to the path its file switch named; an entry for every file
  // switch given, even with an empty value.
  std::map<std::string, std::string> files{};
  std::string request{};  // a path, "-" for standard input, or empty
  std::string format = "terminal";
  bool noColor = false;
  bool help = false;

  // The first refusal among the switches `given` (by name, so -h is "h"),
  // or none; with --json (`json` true) the format becomes "json".
  std::optional<Fault> Check(const std::set<std::string, std::less<>>& given, bool json);
};

// Reads the arguments after the tool's name; help is answered by the
// caller once this has passed.
std::expected<ToolOptions, Fault> ParseTool(const std::vector<std::string>& args,
                                            const tool::spec::Tool& tool);

}  // namespace vantrel::app::cli
