/*
 * Assembles the evaluator for a PAC script from a fetcher, a child process and a DNS lookup. The
 * same set of allowed addresses goes to the script's download and to the lookups made while it
 * runs, so neither has a rule of its own.
 */
#include "internal/app/cli/pac_evaluation.hpp"

#include <chrono>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dns/exchange.hpp"
#include "internal/adapter/dns/lookup.hpp"
#include "internal/adapter/pac/fetch.hpp"
#include "internal/adapter/pac/isolated.hpp"
#include "internal/adapter/pac/start.hpp"
#include "internal/app/cli/version.hpp"

namespace vantrel::app::cli {
namespace {

using namespace std::chrono_literals;

// Handed to Fetch as its limit: 1 << 20 is 1048576.
constexpr std::size_t kScriptLimit = 1 << 20;

adapter::pac::Sandbox Limits(AllowedSet allowed, std::vector<std::string> resolvers) {
  adapter::pac::Sandbox s = adapter::pac::DiagnosisSandbox();
  auto lookup = adapter::dns::Lookup(
      adapter::dns::GuardedExchange(std::move(allowed)),
      std::move(resolvers), QueryID, 100ms);
  // The lookup is captured by value, because the port is called after this function has returned.
  s.Ports.Resolve = [lookup](std::string_view host) { return lookup(std::string(host)); };
  s.Ports.Now = base::SystemNow;
  return s;
}

}  // namespace

core::proxy::Evaluate EvaluateScript(AllowedSet allowed, std::vector<std::string> resolvers,
                                     std::string targetURL, std::string targetHost) {
  auto isolated = std::make_shared<adapter::pac::Isolated>();
  // The very file that is running, even when its path now names another.
  isolated->Start = adapter::pac::StartChild("/proc/self/exe");
  // Copied, not moved: the set is needed again for the fetch below.
  isolated->Sandbox = Limits(allowed, std::move(resolvers));
  isolated->Program = kProgramVersion;
  isolated->Allowance = 500ms;
  return adapter::pac::Resolver(adapter::pac::Fetch(adapter::dial::Permission(allowed), kScriptLimit),
                                std::move(isolated), std::move(targetURL), std::move(targetHost));
}

}  // namespace vantrel::app::cli
