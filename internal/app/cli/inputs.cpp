/*
 * Builds the input of each layer from the options, the target URL, the allowed set and the live
 * operations. An operation that takes the allowed set is called here to bind it, and what it
 * returns is stored for the layer to use later. The functions do not depend on each other's
 * results, but the layers share one allowed set, so places authorised later can reach operations
 * bound here.
 */
#include "internal/app/cli/inputs.hpp"

#include "internal/app/cli/budget.hpp"
#include "internal/core/machine/machine.hpp"
#include "internal/core/pac/script_url.hpp"

namespace vantrel::app::cli {
namespace {

bool Plaintext(const base::URL& wire) { return wire.scheme == "http"; }

}  // namespace

core::resolve::Input ResolutionInput(const Options& options, const base::URL& wire,
                                     const AllowedSet& allowed, const Environment& env,
                                     const Listing& listing) {
  core::resolve::Input in;
  in.Name = wire.Hostname();
  in.Resolvers = listing.nameservers.ToAsk;
  in.ResolversFrom = listing.nameservers.From;
  in.ResolversError = listing.err;
  // The exchange is given the live set, unlike the system resolver below, which sees only the
  // places allowed up to this call.
  if (env.exchange) in.Exchange = env.exchange(allowed);
  in.QueryID = env.queryID;
  in.Now = env.now;
  // The platform resolver reads the set from threads of its own, so it gets
  // a copy that cannot change under it.
  if (env.system) {
    in.System = env.system(std::make_shared<const core::allowed::Targets>(allowed->Freeze()));
  }
  auto sources = NameSources(env);
  // Either Sources or SourcesError is filled, not both. A missing file is no error here, because
  // NameSources has already turned it into default sources.
  if (sources) {
    in.Sources = *sources;
  } else {
    in.SourcesError = sources.error();
  }
  // Budget turns a timeout of 0 into 24 hours.
  in.PerQuery = Budget(options.probeTimeout);
  return in;
}

core::proxy::Input ProxyInput(const Options& options, const base::URL& wire,
                              const AllowedSet& allowed, const Environment& env,
                              const Listing& listing) {
  core::proxy::Input in;
  // The closure copies both operations, so it does not need env once this function has returned.
  // The variables are read when the layer calls it, not now.
  in.Lenses = [lookup = env.lookupEnv, system = env.systemProxy](const base::Context& ctx) {
    std::vector<core::proxy::Lens> lenses{
        core::proxy::EnvironmentLens(lookup, core::machine::ProxyVariables())};
    if (system) {
      for (auto& lens : system(ctx)) lenses.push_back(std::move(lens));
    }
    return lenses;
  };
  // This is the port as the URL has it, without the default that PortOf fills in for the reach and
  // handshake inputs.
  in.Target = core::proxy::Target{wire.scheme, wire.Hostname(), wire.Port()};
  if (env.evaluateScript) {
    in.Evaluate = env.evaluateScript(allowed, listing.nameservers.ToAsk, core::pac::ScriptURL(wire),
                                     wire.Hostname());
  }
  in.ScriptURL = options.pacURL;
  if (env.challengeProxy) in.Challenge = env.challengeProxy(allowed, Budget(options.probeTimeout));
  return in;
}

core::tcp::Input ReachInput(const Options& options, const base::URL& wire,
                            const AllowedSet& allowed, const Environment& env) {
  core::tcp::Input in;
  in.Port = PortOf(wire);
  if (env.connect) in.Connect = env.connect(allowed);
  in.Now = env.now;
  in.PerAddress = Budget(options.probeTimeout);
  return in;
}

core::handshake::Input HandshakeInput(const Options& options, const base::URL& wire,
                                      const AllowedSet& allowed, const Environment& env) {
  core::handshake::Input in;
  in.Port = PortOf(wire);
  in.ServerName = wire.Hostname();
  in.Plaintext = Plaintext(wire);
  if (env.shake) in.Shake = env.shake(allowed);
  in.Now = env.now;
  in.PerAddress = Budget(options.probeTimeout);
  return in;
}

core::trust::Input TrustInput(const Options& options, const base::URL& wire,
                              const Environment& env) {
  // Without probes the whole input stays at its defaults, Plaintext and Now included.
  if (!env.trustProbes) return {};
  core::trust::Input in;
  in.Plaintext = Plaintext(wire);
  in.Probes = env.trustProbes(Addressed(wire));
  std::optional<std::string> extra;
  if (env.lookupEnv) extra = env.lookupEnv("NODE_EXTRA_CA_CERTS");
  // An unset variable and one set to nothing both arrive as an empty string, and so does the home
  // directory when there is no operation for it.
  in.Machine =
      core::trust::Machine{env.platform.OS, env.home ? env.home() : "", extra.value_or("")};
  in.Now = env.now;
  in.PerProbe = Budget(options.probeTimeout);
  return in;
}

}  // namespace vantrel::app::cli
