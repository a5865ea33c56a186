#include "internal/app/cli/trust_probes.hpp"

#include <cstdlib>
#include <string_view>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/curl/curl.hpp"
#include "internal/adapter/probe/java/java.hpp"
#include "internal/adapter/probe/node/node.hpp"
#include "internal/adapter/probe/git/probe.hpp"
#include "internal/adapter/probe/python/python.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/adapter/probe/store_file.hpp"
#include "internal/adapter/probe/systemstore/systemstore.hpp"
#include "internal/app/cli/java_candidates.hpp"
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

// An unset variable is none, apart from an empty one.
std::optional<std::string> ProcessLookup(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// An unset variable reads as the empty text.
std::string ProcessVariable(std::string_view name) { return ProcessLookup(name).value_or(""); }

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

std::map<std::string, core::trust::Probe> LiveTrustProbes(bool addressed, const std::string& home) {
  const ProbePorts ports = LivePorts();
  std::map<std::string, core::trust::Probe> probes{
      {"curl",
       adapter::probe::curl::Probe(
           ports.source, ports.resolve, ports.files, adapter::probe::Without, ports.pathDirs,
           adapter::probe::curl::EnvironmentFrom(ProcessVariable, ports.platform, home),
           ports.now)},
      {"java", adapter::probe::java::Probe(
                   ports.source, ports.resolve, adapter::probe::Run,
                   JavaCandidates(JavaParents(), adapter::file::GuardedList(adapter::file::LiveList,
                                                                            ports.resolve, {})),
                   ProcessVariable("JAVA_HOME"), ports.pathDirs,
                   adapter::probe::java::Options{ProcessVariable("JAVA_TOOL_OPTIONS"), ProcessVariable("JDK_JAVA_OPTIONS"),
                                                 ProcessVariable("_JAVA_OPTIONS")},
                   ports.now)},
      {"node", adapter::probe::node::Probe(
                   ports.source, ports.resolve, adapter::probe::Without, ports.pathDirs,
                   adapter::probe::node::EnvironmentFrom(ProcessLookup, ports.platform), ports.now)},
      {"git", adapter::probe::git::Probe(ports.source, ports.resolve, ports.files, adapter::probe::Run, ports.pathDirs,
                                         adapter::probe::git::EnvironmentFrom(ProcessLookup, ports.platform),
                                         ports.now)},
      {"system-store", adapter::probe::systemstore::Probe(ports.source, ports.files, ports.now)},
      {"python", adapter::probe::python::Probe(ports.source, ports.resolve,
                                               adapter::file::GuardedAppAlias(adapter::file::LiveAppAlias, adapter::file::LiveResolve, {}),
                                               ports.files, adapter::probe::Without, ports.pathDirs, ports.platform, addressed, ports.now)},
  };
  for (auto& [family, probe] : probes) probe = adapter::probe::ResolvingStoreFiles(std::move(probe), ports.resolve);
  return probes;
}

}  // namespace vantrel::app::cli
