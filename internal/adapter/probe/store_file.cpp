/*
 * Wraps a probe so that, once it has run, rows with a store path but no store file get one; an
 * error from the probe passes through unchanged.
 */
#include "internal/adapter/probe/store_file.hpp"

#include <utility>

#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe {

core::trust::Probe ResolvingStoreFiles(core::trust::Probe probe, file::Resolve resolve) {
  return [probe = std::move(probe), resolve = std::move(resolve)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<core::report::TrustStore>> {
    auto rows = probe(ctx, chain);
    if (!rows) return rows;
    for (core::report::TrustStore& row : *rows) {
      // A file that the probe set itself is kept, and an empty path is not given to the resolver.
      if (!row.StorePath.empty() && row.StoreFile.empty()) row.StoreFile = Resolved(resolve, row.StorePath);
    }
    return rows;
  };
}

}  // namespace vantrel::adapter::probe
