#include <fmt/format.h>

#include <utility>

#include "internal/adapter/probe/java/java.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/adapter/probe/walk.hpp"
#include "internal/core/fanout/over.hpp"
#include "internal/core/trust/fix.hpp"

namespace vantrel::adapter::probe::java {
namespace {

using core::report::TrustStore;

// The PEM blocks keytool lists; its warnings fall between them.
base::Result<std::string> anchorsOf(const base::Context& ctx, const Runner& run,
                                    const Install& in) {
  auto out = run(ctx, in.Keytool,
                 {"-list", "-rfc", "-keystore", in.Store, "-storepass",
                  std::string(core::trust::kJavaStorePassword)});
  if (!out) return base::Fail(out.error());
  if (out->ExitCode != 0) return base::Fail(base::Errorf("keytool exited with {}", out->ExitCode));
  if (out->Truncated)
    return base::Fail(base::Error::New(
        "keytool listed more than this program keeps, so the store was not read in full"));
  return std::move(out->Stdout);
}

TrustStore storeFor(const base::Context& ctx, const Runner& run, const Install& in,
                    std::vector<std::string> selectedBy, const core::trust::Chain& chain,
                    const base::Clock& now) {
  TrustStore row;
  row.Runtime = "java";
  row.Instance = in.Root;
  row.Variant = in.Variant;
  row.Architecture = in.Architecture;
  row.StoreForm = core::report::StoreForm::File;
  row.StorePath = in.Store;
  row.SelectedBy = std::move(selectedBy);
  auto anchors = anchorsOf(ctx, run, in);
  if (!anchors) {
    Undetermined(row, fmt::format("the trust store could not be read: {}", anchors.error()));
    return row;
  }
  Verify(row, *anchors, chain, now());
  return row;
}

}  // namespace

core::trust::Probe Probe(file::Source source, file::Resolve resolve, Runner run,
                         std::vector<std::string> candidates, std::string javaHome,
                         std::vector<std::string> pathDirs, base::Clock now) {
  return [ports = Ports{std::move(source), std::move(resolve), std::move(run)},
          candidates = std::move(candidates), javaHome = std::move(javaHome),
          pathDirs = std::move(pathDirs), now = std::move(now)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<TrustStore>> {
    const std::vector<std::string> javas =
        Binaries(ports.Source, ports.Resolve, pathDirs, {"java"});
    const std::vector<Install> installs = Installations(ports, candidates, javas);
    const std::string firstJava = javas.empty() ? "" : Resolved(ports.Resolve, javas.front());
    std::vector<TrustStore> rows(installs.size());
    // keytool takes a second or more to start: the installs are asked at once.
    base::Error err = core::fanout::Over(static_cast<int>(installs.size()), [&](int i) {
      const Install& in = installs[static_cast<std::size_t>(i)];
      rows[static_cast<std::size_t>(i)] =
          storeFor(ctx, ports.Run, in, SelectedBy(ports.Resolve, in, javaHome, pathDirs, firstJava),
                   chain, now);
    });
    if (err) return base::Fail(err);
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::java
