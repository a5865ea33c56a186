/*
 * Finds git installs by looking at files only. Find first turns the executables along PATH into
 * installs, each with the system file near it, and then adds the candidate files that no such
 * install has claimed. SelectedBy later tells whether PATH leads to an install.
 */
#include <set>

#include "internal/base/path.hpp"
#include "internal/adapter/probe/architecture.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/git/install.hpp"
#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe::git {
namespace {

// Opening is the whole test and nothing is read, so an empty file counts and one that may not be
// opened does not.
bool Opens(const file::Source& source, const std::string& path) {
  auto opened = source(path);
  if (!opened) return false;
  (void)(*opened)->Close();
  return true;
}

}  // namespace

const std::vector<std::string>& SystemConfigs() {
  static const std::vector<std::string> places{
      "C:\\Program Files\\Git\\etc\\gitconfig", "C:\\Program Files (x86)\\Git\\etc\\gitconfig",
      "/etc/gitconfig", "/usr/local/etc/gitconfig", "/opt/homebrew/etc/gitconfig"};
  return places;
}

std::string SystemConfigNear(const file::Source& source, const std::string& executable) {
  const std::string folder = base::DirPath(executable);
  // The nearer file wins. For /opt/git/mingw64/bin/git the first try is
  // /opt/git/mingw64/etc/gitconfig, the second /opt/git/etc/gitconfig.
  for (const char* up : {"../etc/gitconfig", "../../etc/gitconfig"}) {
    const std::string path = base::JoinPath(folder, up);
    if (Opens(source, path)) return path;
  }
  return "";
}

std::vector<Install> Find(const file::Source& source, const file::Resolve& resolve,
                          const std::vector<std::string>& candidates, const std::vector<std::string>& pathDirs) {
  std::vector<Install> installs;
  // Keys of the system files taken by PATH installs; it must be filled before the candidates are
  // walked, or such a file would be listed as a second install.
  std::set<std::string> claimed;
  for (const std::string& executable : Binaries(source, resolve, pathDirs, {"git"})) {
    const std::string config = SystemConfigNear(source, executable);
    if (!config.empty()) claimed.insert(PathKey(config));
    installs.push_back(Install{executable, true, base::DirPath(executable), config, Architecture(source, executable)});
  }
  for (const std::string& place : candidates) {
    // The Windows places are relative names here and would be read from the
    // working folder, where anyone may plant a file.
    if (!place.starts_with('/') || claimed.contains(PathKey(place)) || !Opens(source, place)) continue;
    // Drops the file and then its etc folder: /usr/local/etc/gitconfig gives /usr/local, and
    // /etc/gitconfig gives /.
    const std::string root = base::DirPath(base::DirPath(place));
    installs.push_back(Install{root, false, root, place, ""});
  }
  return installs;
}

std::vector<std::string> SelectedBy(const Install& install, const std::vector<std::string>& pathDirs) {
  bool selected = install.OnPath;
  for (const std::string& dir : pathDirs) selected = selected || SameOrInside(dir, install.Root);
  if (selected) return {"PATH"};
  return {};
}

}  // namespace vantrel::adapter::probe::git
