// Layer L2 over a full set of proxy variables, and every reading of a 64 KiB
// exception list that nothing in it matches (so each reading walks it all).
// Run by hand: build/proxy_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <map>
#include <string>

#include "internal/core/machine/machine.hpp"
#include "internal/core/proxy/proxy.hpp"

namespace proxy = vantrel::core::proxy;
namespace base = vantrel::base;

namespace {

std::string list64KiB() {
  std::string list;
  for (int i = 0; list.size() < 64 * 1024; ++i) {
    list += fmt::format("{}host-{}.corp-{}.example, 10.{}.{}.0/24, *.svc{}.cluster.local,", i % 2 ? "." : "", i,
                        i % 7, i % 200, i % 250, i);
  }
  // The last entry can overshoot the limit, so the cut gives every rule exactly 65536 bytes and
  // may end the list in mid-entry.
  return list.substr(0, 64 * 1024);
}

void BM_L2OverEnvironment(benchmark::State& state) {
  // std::less<> lets find() take the string_view name below without building a std::string.
  const std::map<std::string, std::string, std::less<>> vars{
      {"http_proxy", "http://user:pw@proxy.corp.example:3128"},
      {"HTTP_PROXY", "http://other.corp.example:3128"},
      {"https_proxy", "http://proxy.corp.example:3128"},
      {"HTTPS_PROXY", ""},
      {"ALL_PROXY", "socks5://proxy.corp.example:1080"},
      {"no_proxy", "localhost,127.0.0.1,.corp.example,10.0.0.0/8,build.lan,.svc.cluster.local"},
      {"NO_PROXY", "localhost"},
  };
  proxy::Input in;
  // Both lambdas hold vars by reference, so it must outlive in and the lenses made from it.
  in.Lenses = [&vars](const base::Context&) {
    return std::vector<proxy::Lens>{proxy::EnvironmentLens(
        [&vars](std::string_view name) -> std::optional<std::string> {
          const auto it = vars.find(name);
          // An absent name gives nullopt, while HTTPS_PROXY, present but empty, gives an empty
          // string.
          if (it == vars.end()) return std::nullopt;
          return it->second;
        },
        vantrel::core::machine::ProxyVariables())};
  };
  in.Target = proxy::Target{"https", "ci.example.test", ""};
  const base::Context ctx = base::Context::Background();
  for (auto _ : state) {
    // Evaluated from the inside out: what Read returns feeds Ask, and that answer feeds Challenge,
    // so one iteration times all three.
    proxy::Result r = proxy::Challenge(ctx, in, proxy::Ask(ctx, in, proxy::Read(ctx, in)));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_L2OverEnvironment)->Unit(benchmark::kMicrosecond);

void BM_Decide64KiB(benchmark::State& state) {
  const proxy::Rule rule = proxy::AllRules()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(rule.String());
  const std::string list = list64KiB();
  const proxy::Target target{"https", "nowhere.test", "8443"};
  for (auto _ : state) {
    base::Result<proxy::Decision> d = proxy::Decide(rule, list, target);
    benchmark::DoNotOptimize(d);
  }
}
// Both ends are included, giving 19 runs. Each number indexes AllRules() unchecked, so keep the
// range in step with its length.
BENCHMARK(BM_Decide64KiB)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
