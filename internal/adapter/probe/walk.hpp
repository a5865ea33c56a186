// Finding a runtime's executables along PATH, and telling two paths to the
// same install apart from two installs.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"

namespace vantrel::adapter::probe {

// One executable found along PATH.
struct Hit {
  std::string Path;     // cleaned
  std::string Name;     // the name that was looked for
  std::string Package;  // for an app execution alias, its package
};

// For each folder in order, each name in order: the readable files.
std::vector<Hit> OnPath(const file::Source& open, const std::vector<std::string>& pathDirs,
                        const std::vector<std::string>& names);
// As OnPath, also taking an app execution alias that names a package.
std::vector<Hit> OnPathOrAliases(const file::Source& open, const file::AppAlias& alias,
                                 const std::vector<std::string>& pathDirs,
                                 const std::vector<std::string>& names);

// The installs OnPath finds, one path per identity key, the first folder
// along PATH winning.
std::vector<std::string> Binaries(const file::Source& open, const file::Resolve& resolve,
                                  const std::vector<std::string>& pathDirs,
                                  const std::vector<std::string>& names);

// Opens and at least one byte can be read: an empty file is not readable.
bool Readable(const file::Source& open, const std::string& path);

// The resolved path when `resolve` gives a non-empty one, else the path.
std::string Resolved(const file::Resolve& resolve, const std::string& path);
// The path cleaned (paths keep their case here).
std::string PathKey(const std::string& path);
// Equal keys lead to the same install.
std::string IdentityKey(const file::Resolve& resolve, const std::string& path);

}  // namespace vantrel::adapter::probe
