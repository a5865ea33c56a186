// Every file the program reads passes one of these guards: a path that names
// another machine is refused before anything touches it, and again when its
// links lead off the machine; a guarded source reads under a byte cap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::file {

// An open stream for a path; the caller owns and closes it.
using Source = std::function<base::Result<StreamPtr>(const std::string& path)>;
// The path with every link along it followed.
using Resolve = std::function<base::Result<std::string>(const std::string& path)>;
// The paths inside a folder.
using List = std::function<base::Result<std::vector<std::string>>(const std::string& path)>;
// The package name held by an app execution alias.
using AppAlias = std::function<base::Result<std::string>(const std::string& path)>;
// Told of each path and whether it was read (true) or refused or failed.
using Record = std::function<void(const std::string& path, bool read)>;

// Whether a path names another machine: after trimming white space it starts
// with two slashes or two backslashes, or holds "://" after its first byte.
bool IsRemote(std::string_view path);

// The remote refusal shared by the listing and alias guards and by callers
// that list on their own; no error means the path may be reached.
base::Error RefuseRemote(const std::string& path, const Resolve& resolve, const Record& record);

// The whole file at path through source, closed after; the open's error as
// it is when it cannot be opened.
base::Result<std::string> ReadFrom(const Source& source, const std::string& path);

// A limit of 0 or less reads without a cap. Any argument may be empty.
Source Guarded(Source inner, Resolve resolve, std::int64_t limit, Record record);
List GuardedList(List inner, Resolve resolve, Record record);
AppAlias GuardedAppAlias(AppAlias inner, Resolve resolve, Record record);

}  // namespace vantrel::adapter::file
