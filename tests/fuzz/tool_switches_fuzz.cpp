// A tool's switches (the input's NUL-separated pieces) for every tool, with
// and without a final argument carrying a password: a refusal is said
// safely and never shows the password; what is accepted asks for one of
// the tool's formats and names files only for the tool's inputs, each with
// a path, and never beside --request.
#include <algorithm>

#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/tool_options.hpp"
#include "tests/fuzz/property.hpp"

namespace cli = vantrel::app::cli;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kSecret = "Pl4ntedS3cret";

void RequireRead(const std::vector<std::string>& args, const vantrel::tool::spec::Tool& tool, bool planted) {
  auto options = cli::ParseTool(args, tool);
  if (!options) {
    Require(!options.error().message.empty(), "a refusal is a sentence");
    cli::Captured captured;
    cli::Complain(options.error(), cli::FakeEnvironment(captured));
    vantrel::fuzz::RequireSaidSafely(captured.err);
    if (planted) Require(captured.err.find(kSecret) == std::string::npos, "a password is never shown", captured.err);
    return;
  }
  Require(options->format == "terminal" || options->format == "json", "a tool writes for a terminal or as JSON",
          options->format);
  for (const auto& [name, path] : options->files) {
    Require(tool.Input(name) != nullptr, "a file is named only for an input of the tool", name);
    Require(!path.empty(), "a file switch names a file", name);
  }
  Require(options->files.empty() || options->request.empty(), "a request never comes beside a file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vantrel::fuzz::Text(data, size);
  const bool clean = text.find(kSecret) == std::string_view::npos;
  std::vector<std::string> args;
  while (!text.empty()) {
    const auto [arg, rest] = vantrel::fuzz::SplitAt(text, '\0');
    args.emplace_back(arg);
    text = rest;
  }
  for (const vantrel::tool::spec::Tool& tool : vantrel::tool::spec::All()) {
    RequireRead(args, tool, false);
    std::vector<std::string> planted = args;
    planted.push_back("https://user:" + std::string(kSecret) + "@example.com/");
    if (clean) RequireRead(planted, tool, true);
  }
  return 0;
}
