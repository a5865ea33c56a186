#include "internal/adapter/probe/git/probe.hpp"

#include "internal/adapter/probe/git/install.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/git/settings.hpp"

namespace vantrel::adapter::probe::git {

core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::List files, Runner run,
                         std::vector<std::string> pathDirs, Environment env, base::Clock now) {
  return [=](const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<core::report::TrustStore>> {
    const Ports ports{source, resolve, run};
    std::vector<core::report::TrustStore> rows;
    for (const Install& install : Find(source, resolve, SystemConfigs(), pathDirs)) {
      const Settings settings = ReadSettings(source, install.SystemConfig, env);
      core::report::TrustStore row = StoreFor(ctx, ports, files, install, settings, env, chain, now());
      row.SelectedBy = SelectedBy(install, pathDirs);
      rows.push_back(std::move(row));
    }
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::git
