#include "internal/app/cli/trust_probes.hpp"

#include <cstdlib>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/systemstore/systemstore.hpp"
#include "internal/base/instant.hpp"

namespace vantrel::app::cli {
namespace {

// A store file larger than this is not one a runtime reads either.
constexpr std::int64_t kStoreLimit = 8 << 20;

// What every probe is built from.
struct ProbePorts {
  adapter::file::Source source;
  adapter::file::Resolve resolve;
  adapter::file::List files;
  std::vector<std::string> pathDirs;
  std::string platform;
  base::Clock now;
};

ProbePorts LivePorts() {
  const char* path = std::getenv("PATH");
  return ProbePorts{
      adapter::file::Guarded(adapter::file::LiveSource, adapter::file::LiveResolve, kStoreLimit, {}),
      adapter::file::LiveResolve,
      adapter::file::GuardedList(adapter::file::LiveFiles, adapter::file::LiveResolve, {}),
      PathDirectories(path != nullptr ? std::optional<std::string>(path) : std::nullopt),
      "linux",
      base::SystemNow,
  };
}

}  // namespace

std::vector<std::string> PathDirectories(const std::optional<std::string>& path) {
  std::vector<std::string> dirs;
  if (!path) return dirs;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path->find(':', start);
    const std::string dir = path->substr(start, colon - start);
    if (!dir.empty()) dirs.push_back(dir);
    if (colon == std::string::npos) return dirs;
    start = colon + 1;
  }
}

std::map<std::string, core::trust::Probe> LiveTrustProbes(bool) {
  const ProbePorts ports = LivePorts();
  return {
      {"system-store", adapter::probe::systemstore::Probe(ports.source, ports.files, ports.now)},
  };
}

}  // namespace vantrel::app::cli
