#include "internal/app/cli/execute.hpp"

#include <fmt/format.h>

#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/diagnose.hpp"
#include "internal/app/cli/help.hpp"
#include "internal/app/cli/license.hpp"
#include "internal/app/cli/saved.hpp"
#include "internal/app/cli/tool_front.hpp"
#include "internal/app/cli/version.hpp"

namespace vantrel::app::cli {

bool AnswerMetaSwitch(const Options& options, const Environment& env) {
  if (options.showHelp) {
    (void)env.stdout(HelpText());
  } else if (options.showVersion) {
    (void)env.stdout(VersionText());
  } else if (options.showLicense) {
    (void)env.stdout(fmt::format("{}\n{}", LicenseText(), NoticesText()));
  } else {
    return false;
  }
  return true;
}

core::exitcode::Code Execute(const base::Context& ctx, const std::vector<std::string>& args,
                             Environment env) {
  if (!args.empty() && args.front() == "tool") {
    return RunTool(ctx, std::vector<std::string>(args.begin() + 1, args.end()), env);
  }
  auto options = Parse(args);
  if (!options) return Complain(options.error(), env);
  if (AnswerMetaSwitch(*options, env)) return core::exitcode::Code::OK;
  if (options->Given("from")) return Rewrite(*options, env);
  return Diagnose(ctx, *options, env);
}

}  // namespace vantrel::app::cli
