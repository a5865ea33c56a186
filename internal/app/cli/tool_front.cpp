#include "internal/app/cli/tool_front.hpp"

#include <re2/re2.h>

#include "internal/adapter/render/terminal.hpp"
#include "internal/adapter/render/tool_page.hpp"
#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/tool_help.hpp"
#include "internal/app/cli/tool_inputs.hpp"
#include "internal/app/cli/tool_options.hpp"
#include "internal/app/cli/tool_runs.hpp"
#include "internal/app/cli/version.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/spec/document.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;
using core::exitcode::Code;

bool asksForList(const std::vector<std::string>& args) {
  return args.empty() || args[0] == "--help" || args[0] == "-help" || args[0] == "-h";
}

std::expected<spec::Outcome, Fault> runOne(const ToolRuns& runs, const spec::Tool& tool,
                                           const ToolInputs& inputs, const base::Instant& at) {
  auto outcome = runs.at(tool.ID)(inputs, at);
  if (outcome) return *outcome;
  if (const auto* refusal = base::As<spec::Refusal>(outcome.error())) {
    return std::unexpected(Fault{Code::Config, refusal->Reason});
  }
  return std::unexpected(
      Fault{Code::Runtime, fmt::format("the {} tool failed: {}", tool.ID, outcome.error())});
}

std::expected<std::string, Fault> renderTool(const ToolOptions& options, const base::Instant& at,
                                             const spec::Outcome& outcome, const Environment& env) {
  const spec::Tool& tool = *options.tool;
  if (options.format == "json") {
    auto document = spec::NewDocument(tool, kProgramVersion, base::FormatRFC3339(at),
                                      adapter::render::Shown(outcome));
    base::Result<std::string> text =
        document ? document->Marshal() : base::Result<std::string>(base::Fail(document.error()));
    if (!text) {
      return std::unexpected(
          Fault{Code::Runtime,
                fmt::format("the {} document could not be encoded: {}", tool.ID, text.error())});
    }
    return *text;
  }
  adapter::render::Terminal terminal(env.capability(options.noColor));
  std::string page;
  base::Error err = terminal.RenderTool(
      [&page](std::string_view text) {
        page = text;
        return base::Error{};
      },
      adapter::render::ToolPage{tool, kProgramVersion, at, outcome});
  if (err) {
    return std::unexpected(
        Fault{Code::Runtime, fmt::format("the {} page could not be rendered: {}", tool.ID, err)});
  }
  return page;
}

}  // namespace

Fault NotATool(const std::string& word) {
  static const re2::RE2 nameLike("^[a-z0-9-]{1,24}$");
  if (re2::RE2::FullMatch(word, nameLike)) {
    return UsageFault("{} is not a tool. {} tool lists the tools there are", base::Quote(word),
                      kProgram);
  }
  return UsageFault(
      "the word after tool is not the name of a tool, and it is not repeated here in case it was "
      "meant as input. {} tool lists the tools there are",
      kProgram);
}

core::exitcode::Code RunTool(const base::Context& ctx, const std::vector<std::string>& args,
                             const Environment& env, const ToolRuns& runs) {
  if (asksForList(args)) {
    (void)env.stdout(ToolListText());
    return Code::OK;
  }
  const spec::Tool* tool = spec::Find(args[0]);
  if (tool == nullptr) return Complain(NotATool(args[0]), env);
  auto options = ParseTool({args.begin() + 1, args.end()}, *tool);
  if (!options) return Complain(options.error(), env);
  if (options->help) {
    (void)env.stdout(ToolHelpText(*tool));
    return Code::OK;
  }
  auto inputs = ReadToolInputs(ctx, *options, env);
  if (!inputs) return Complain(inputs.error(), env);
  // The one time the tool judges by and the page or document shows.
  const base::Instant at = env.now().UTC().Truncate(std::chrono::seconds(1));
  auto outcome = runOne(runs, *tool, *inputs, at);
  if (!outcome) return Complain(outcome.error(), env);
  auto bytes = renderTool(*options, at, *outcome, env);
  if (!bytes) return Complain(bytes.error(), env);
  if (base::Error err = env.stdout(*bytes)) {
    return Complain(Fault{Code::IO, fmt::format("standard output could not be written: {}", err)},
                    env);
  }
  return Code::OK;
}

}  // namespace vantrel::app::cli
