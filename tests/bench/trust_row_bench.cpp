// The system-store row judged over this machine's own /etc/ssl/certs (bundle
// and hashed files), for a chain whose root is in neither. Run by hand:
//   build/trust_row_bench
#include <benchmark/benchmark.h>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/systemstore/systemstore.hpp"

namespace {

namespace file = vantrel::adapter::file;

void SystemStoreRow(benchmark::State& state) {
  auto probe = vantrel::adapter::probe::systemstore::Probe(
      file::Guarded(file::LiveSource, file::LiveResolve, 8 << 20, {}),
      file::GuardedList(file::LiveFiles, file::LiveResolve, {}),
      [] { return vantrel::adapter::probe::testing::kInside; });
  const vantrel::adapter::probe::testing::Chain3 made;
  const vantrel::core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
  const auto ctx = vantrel::base::Context::Background();
  for (auto _ : state) {
    auto rows = probe(ctx, chain);
    benchmark::DoNotOptimize(rows);
    if (!rows || rows->front().TrustAnchorCount == 0) state.SkipWithError("the row was not judged");
  }
}
BENCHMARK(SystemStoreRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
