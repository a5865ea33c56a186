#include "internal/app/cli/diagnose.hpp"

#include <fmt/format.h>

#include "internal/app/cli/budget.hpp"
#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/deliver.hpp"
#include "internal/app/cli/inputs.hpp"
#include "internal/app/cli/notes.hpp"
#include "internal/app/cli/target.hpp"
#include "internal/app/cli/version.hpp"
#include "internal/app/run/execute.hpp"
#include "internal/core/report/validate.hpp"

namespace vantrel::app::cli {

std::expected<core::report::Report, Fault> Walk(const base::Context& ctx, const Options& options,
                                                const ShownTarget& shown,
                                                core::redact::Redaction& redaction,
                                                const Environment& env, const Listing& listing,
                                                const run::Wiring& wiring) {
  run::Options run{
      .Tool = {kProgram, kProgramVersion},
      .Target = shown.text,
      .Platform = env.platform,
      .Privilege = env.privilege,
      .Redaction = &redaction,
      .Budget = Budget(options.timeout),
      .LayerBudget = Budget(options.probeTimeout),
      .Now = env.now,
      .Layers = run::Wire(wiring, env.layers),
      .Notes = PendingNotes(shown.reduced, env.privilege, wiring.Trust.Probes, listing.nameservers),
  };
  auto report = run::Execute(ctx, run);
  if (!report) {
    if (ctx.Done()) {
      return std::unexpected(
          Fault{core::exitcode::Code::Interrupted, "interrupted before the run finished"});
    }
    return std::unexpected(Fault{core::exitcode::Code::Runtime, report.error().Message()});
  }
  if (base::Error problems = core::report::Validate(*report)) {
    return std::unexpected(
        Fault{core::exitcode::Code::Runtime,
              fmt::format("the assembled report failed its own checks and was not printed:\n{}",
                          problems.Message())});
  }
  return *report;
}

core::exitcode::Code Diagnose(const base::Context& ctx, const Options& options,
                              const Environment& env) {
  auto target = ReadTarget(options.target);
  if (!target) return Complain(target.error(), env);
  const base::URL& wire = target->wire;
  Listing listing = Enumerate(env);
  core::redact::Redaction redaction =
      RedactionFor(options.redact, wire, target->typed, listing.nameservers);
  auto shown = redaction.Target(target->typed.String());
  AllowedSet allowed = AllowedTargets(wire, options.pacURL, listing.nameservers);

  run::Wiring wiring{
      .Environment = env.lookupEnv,
      .Resolution = ResolutionInput(options, wire, allowed, env, listing),
      .Proxy = ProxyInput(options, wire, allowed, env, listing),
      .Reach = ReachInput(options, wire, allowed, env),
      .Handshake = HandshakeInput(options, wire, allowed, env),
      .Trust = TrustInput(options, wire, env),
      .Authorise = AddressAuthoriser(wire, allowed),
      .AuthoriseScripts = ScriptAuthoriser(allowed),
      .AuthoriseProxies = ProxyAuthoriser(allowed),
  };
  auto report =
      Walk(ctx, options, ShownTarget{shown.text, shown.removed}, redaction, env, listing, wiring);
  if (!report) return Complain(report.error(), env);
  auto bytes = RenderReport(options, env, *report);
  if (!bytes) return Complain(bytes.error(), env);
  if (auto fault = Deliver(options, *bytes, env)) return Complain(*fault, env);
  return report->Verdict.ExitCode;
}

}  // namespace vantrel::app::cli
