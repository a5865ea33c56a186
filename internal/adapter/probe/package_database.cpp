#include <fmt/format.h>

#include <string_view>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/defer.hpp"

namespace vantrel::adapter::probe {
namespace {

constexpr std::size_t kLongestDatabaseLine = 64 << 10;

// Calls `line` for each line of the file until it answers true. A missing
// file has no lines; a line over 64 KiB is a failure.
base::Result<bool> anyLine(const file::Source& source, const std::string& path,
                           const std::function<bool(std::string_view)>& line) {
  auto text = file::ReadFrom(source, path);
  if (!text && file::IsNotExist(text.error())) return false;
  if (!text) return base::Fail(text.error());
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view one = rest.substr(0, end);
    if (one.size() > kLongestDatabaseLine)
      return base::Fail(base::Errorf("{} holds a line longer than {} bytes", path, kLongestDatabaseLine));
    if (line(one)) return true;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return line("");  // the end of the file also ends a record
}

base::Result<bool> dpkgOwns(const file::Source& source, const std::string& package,
                            const std::string& path) {
  return anyLine(source, "/var/lib/dpkg/info/" + package + ".list",
                 [&](std::string_view l) { return l == path; });
}

// A record of the installed database is a run of "K:value" lines ended by
// an empty one: P: names the package, F: a folder (no leading slash) and
// each R: after it a file in that folder.
base::Result<bool> apkOwns(const file::Source& source, const std::string& package,
                           const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view folder = std::string_view(path).substr(1, slash == 0 ? 0 : slash - 1);
  const std::string_view name = std::string_view(path).substr(slash + 1);
  bool isPackage = false, listsFile = false;
  std::string currentFolder;
  return anyLine(source, "/lib/apk/db/installed", [&](std::string_view l) {
    if (l.size() < 2 || l[1] != ':') {
      const bool owned = isPackage && listsFile;
      isPackage = listsFile = false;
      currentFolder.clear();
      return owned;
    }
    const std::string_view value = l.substr(2);
    if (l[0] == 'P') isPackage = value == package;
    if (l[0] == 'F') currentFolder = value;
    if (l[0] == 'R') listsFile = listsFile || (currentFolder == folder && value == name);
    return false;
  });
}

}  // namespace

base::Result<Ownership> OwnedBy(const base::Context& ctx, const Ports& ports,
                                const std::string& database, const std::string& package,
                                const std::string& path) {
  if (database == "rpm") {
    if (!ports.Run) return base::Fail(base::Error::New("no way to run rpm was given"));
    auto ran = ports.Run(ctx, "/usr/bin/rpm", {"-qf", "--", path});
    if (!ran) return base::Fail(ran.error());
    if (ran->ExitCode == 0) return Ownership{true, ""};
    return Ownership{false, fmt::format("rpm -qf does not know {} as a file of any package", path)};
  }
  auto owned = database == "apk" ? apkOwns(ports.Source, package, path)
                                 : dpkgOwns(ports.Source, package, path);
  if (!owned) return base::Fail(owned.error());
  if (*owned) return Ownership{true, ""};
  return Ownership{false, fmt::format("{} does not list {} among the files of the {} package",
                                      database, path, package)};
}

}  // namespace vantrel::adapter::probe
