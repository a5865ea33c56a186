// The platform's file operations that the guards wrap.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::file {

// The most entries a listing takes before it gives up.
constexpr std::size_t kMaxFolderEntries = 65536;

// Opens a regular file read-only (links followed); anything else is refused
// with NotRegular before it can block an open or a read.
base::Result<StreamPtr> LiveSource(const std::string& path);
// The path made absolute with every symbolic link along it followed.
base::Result<std::string> LiveResolve(const std::string& path);
// The folders in a folder, and everything else in it (a link is not
// followed, so a link to a folder is among the rest); sorted by name, each
// joined to the folder's path.
base::Result<std::vector<std::string>> LiveList(const std::string& path);
base::Result<std::vector<std::string>> LiveFiles(const std::string& path);
// Linux has no app execution aliases: an existing path is ErrNotAnAppAlias,
// a missing one fails as missing.
base::Result<std::string> LiveAppAlias(const std::string& path);

}  // namespace vantrel::adapter::file
