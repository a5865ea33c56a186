// Masking 1 MB of text full of "[" with host names masked too (--redact),
// where a scan that looked for each "]" from every "[" took seconds. Run by
// hand: build/redact_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <string>

#include "internal/core/redact/redaction.hpp"

namespace redact = vantrel::core::redact;

namespace {

constexpr std::size_t kSize = 1 << 20;

// Brackets that close nothing, pseudonyms already issued, and names to mask.
std::string Bracketed() {
  std::string text;
  while (text.size() < kSize) text += "[[[ [host-1] proxy.example [a] [[ ";
  return text;
}

void MaskBracketRichText(benchmark::State& state) {
  const std::string text = Bracketed();
  for (auto _ : state) {
    redact::Redaction r(redact::Mode::kNames,
                        {redact::Host("proxy.example"), redact::Resolver("10.0.0.1")});
    benchmark::DoNotOptimize(r.Text(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Every "[" but the last waits for the one "]" at the very end.
void MaskOpenBracketsClosedAtTheEnd(benchmark::State& state) {
  const std::string text = std::string(kSize - 1, '[') + "]";
  for (auto _ : state) {
    redact::Redaction r(redact::Mode::kNames, {redact::Host("proxy.example")});
    benchmark::DoNotOptimize(r.Text(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(MaskBracketRichText)->Unit(benchmark::kMillisecond);
BENCHMARK(MaskOpenBracketsClosedAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
