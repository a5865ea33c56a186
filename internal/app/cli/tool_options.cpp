#include "internal/app/cli/tool_options.hpp"

#include "internal/app/cli/switch_reader.hpp"

namespace vantrel::app::cli {

std::expected<ToolOptions, Fault> ParseTool(const std::vector<std::string>& args,
                                            const tool::spec::Tool& tool) {
  ToolOptions options;
  options.tool = &tool;
  std::vector<std::string> paths(tool.Inputs.size());
  bool json = false;
  SwitchReader reader;
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) reader.Text(tool.FileSwitch(i), &paths[i]);
  reader.Bool("json", &json);
  reader.Text("request", &options.request);
  reader.Text("format", &options.format);
  reader.Bool("no-color", &options.noColor);
  reader.Bool("help", &options.help);
  reader.Bool("h", &options.help);

  auto left = reader.Read(args);
  if (!left) {
    return std::unexpected(
        UsageFault("{}. {} tool {} --help lists its switches", left.error(), kProgram, tool.ID));
  }
  if (!left->empty()) {
    return std::unexpected(UsageFault(
        "{} tool {} takes no argument - give its input on standard input or with --file. An "
        "argument stays in your shell's history and in the list of running programs",
        kProgram, tool.ID));
  }
  const std::set<std::string, std::less<>> given(reader.Set().begin(), reader.Set().end());
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    if (given.contains(tool.FileSwitch(i))) options.files[tool.Inputs[i].Name] = paths[i];
  }
  if (auto fault = options.Check(given, json)) return std::unexpected(*fault);
  return options;
}

std::optional<Fault> ToolOptions::Check(const std::set<std::string, std::less<>>& given,
                                        bool json) {
  if (format == "md" || format == "html") {
    return ConfigFault(
        "a tool writes its page for a terminal or its document with --json, and {} is a format "
        "of the diagnosis's report",
        format);
  }
  if (format != "terminal" && format != "json") {
    return UsageFault("--format takes terminal or json for a tool");
  }
  // --json=false asks for nothing, so it stands beside any --format.
  if (json && given.contains("format") && format != "json") {
    return ConfigFault("--json and --format {} ask for two different formats. Use one of them",
                       format);
  }
  if (json) format = "json";
  if (given.contains("request") && !files.empty()) {
    return ConfigFault(
        "--request gives every input itself, and a switch naming a file gives one again. Use one "
        "of them");
  }
  if (given.contains("request") && request.empty()) {
    return ConfigFault(
        "--request was given no file. Name a request document, or give a single dash to read one "
        "from standard input");
  }
  for (const auto& [name, path] : files) {
    if (path.empty()) return ConfigFault("the switch for the {} was given no file", name);
  }
  return std::nullopt;
}

}  // namespace vantrel::app::cli
