/*
 * Searches the PATH folders for executables by name and reduces the hits to distinct installs. One
 * private loop serves both searches, with a null alias pointer for the plain one. Binaries runs
 * the plain search and keeps a hit only if its identity key, the resolved and then cleaned path,
 * has not been seen before.
 */
#include "internal/adapter/probe/walk.hpp"

#include <array>
#include <set>

#include "internal/base/path.hpp"

namespace vantrel::adapter::probe {
namespace {

std::vector<Hit> walk(const file::Source& open, const file::AppAlias* alias,
                      const std::vector<std::string>& pathDirs,
                      const std::vector<std::string>& names) {
  std::vector<Hit> hits;
  for (const std::string& dir : pathDirs) {
    for (const std::string& name : names) {
      const std::string path = base::JoinPath(dir, name);
      if (Readable(open, path)) {
        hits.push_back({path, name, ""});
        continue;
      }
      // The alias is asked only about paths that could not be read. Both a null pointer and an
      // empty function mean there is none to ask.
      if (alias == nullptr || !*alias) continue;
      auto package = (*alias)(path);
      if (package && !package->empty()) hits.push_back({path, name, *package});
    }
  }
  return hits;
}

}  // namespace

std::vector<Hit> OnPath(const file::Source& open, const std::vector<std::string>& pathDirs,
                        const std::vector<std::string>& names) {
  return walk(open, nullptr, pathDirs, names);
}

std::vector<Hit> OnPathOrAliases(const file::Source& open, const file::AppAlias& alias,
                                 const std::vector<std::string>& pathDirs,
                                 const std::vector<std::string>& names) {
  return walk(open, &alias, pathDirs, names);
}

std::vector<std::string> Binaries(const file::Source& open, const file::Resolve& resolve,
                                  const std::vector<std::string>& pathDirs,
                                  const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  std::set<std::string> seen;
  for (const Hit& hit : OnPath(open, pathDirs, names)) {
    // The key only decides whether the hit is new. The path kept is the one found along PATH, not
    // the resolved target.
    if (seen.insert(IdentityKey(resolve, hit.Path)).second) paths.push_back(hit.Path);
  }
  return paths;
}

bool Readable(const file::Source& open, const std::string& path) {
  if (!open) return false;
  auto stream = open(path);
  if (!stream) return false;
  std::array<char, 1> one;
  // The count alone decides, so a file that opens but yields no byte is turned down.
  const file::ReadResult r = (*stream)->Read(one);
  (void)(*stream)->Close();
  return r.count == 1;
}

std::string Resolved(const file::Resolve& resolve, const std::string& path) {
  if (!resolve) return path;
  auto real = resolve(path);
  return real && !real->empty() ? *real : path;
}

std::string PathKey(const std::string& path) { return base::CleanPath(path); }

std::string IdentityKey(const file::Resolve& resolve, const std::string& path) {
  // Resolving comes first, because removing ".." by spelling alone can change where a path through
  // a link leads.
  return PathKey(Resolved(resolve, path));
}

}  // namespace vantrel::adapter::probe
