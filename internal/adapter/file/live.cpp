/*
 * Does the file work on Linux with plain system calls and turns a failed call into an error
 * holding the path and errno. A path is checked for a zero byte before its first system call,
 * since c_str() would end the path there. LiveList and LiveFiles share one walk, ReadFolder, and
 * ListKind keeps the half that was asked for. Nothing here judges whether a path is remote, so
 * that has to happen before these calls.
 */
#include "internal/adapter/file/live.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "internal/adapter/file/errors.hpp"
#include "internal/base/path.hpp"

namespace vantrel::adapter::file {
namespace {

base::Result<struct stat> Stat(const std::string& path) {
  if (base::Error err = RefuseZeroByte("stat", path)) return base::Fail(err);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return base::Fail(PathError{"stat", path, errno}.AsError());
  return st;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

struct Entry {
  std::string name;
  bool folder;
};

bool EntryIsFolder(DIR* dir, const dirent& ent) {
  // The type from readdir costs no further call, but a file system may leave it unknown. The
  // fallback does not follow links, so both ways agree on them. An entry that cannot be examined
  // counts as no folder and ends up in LiveFiles.
  if (ent.d_type != DT_UNKNOWN) return ent.d_type == DT_DIR;
  struct stat st {};
  return ::fstatat(::dirfd(dir), ent.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

base::Result<std::vector<Entry>> ReadFolder(const std::string& path) {
  base::Result<struct stat> st = Stat(path);
  if (!st) return base::Fail(st.error());
  if (!S_ISDIR(st->st_mode)) return base::Fail(NotRegular{path, st->st_mode}.AsListError());
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return base::Fail(PathError{"open", path, errno}.AsError());
  std::vector<Entry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure, and leaves errno alone at the end, so
    // errno has to be cleared before every call.
    errno = 0;
    const dirent* ent = ::readdir(dir.get());
    if (ent == nullptr) {
      if (errno != 0) return base::Fail(PathError{"readdir", path, errno}.AsError());
      break;
    }
    std::string_view name = ent->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), EntryIsFolder(dir.get(), *ent)});
    // Checked after the insert: 65536 entries pass and the next one fails the whole listing, with
    // no partial result. Folders and files count together.
    if (entries.size() > kMaxFolderEntries) {
      return base::Fail(base::Errorf("{} holds more than {} entries, so it was not listed", path,
                                     kMaxFolderEntries));
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

base::Result<std::vector<std::string>> ListKind(const std::string& path, bool folders) {
  base::Result<std::vector<Entry>> entries = ReadFolder(path);
  if (!entries) return base::Fail(entries.error());
  std::vector<std::string> out;
  for (const Entry& e : *entries) {
    if (e.folder == folders) out.push_back(base::JoinPath(path, e.name));
  }
  return out;
}

}  // namespace

base::Result<StreamPtr> LiveSource(const std::string& path) {
  base::Result<struct stat> st = Stat(path);
  if (!st) return base::Fail(st.error());
  if (!S_ISREG(st->st_mode)) return base::Fail(NotRegular{path, st->st_mode}.AsError());
  // Non-blocking, and checked again once open: the path may have been
  // swapped for a named pipe since the look above.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return base::Fail(PathError{"open", path, errno}.AsError());
  // The stream owns the descriptor from here on, so the two early returns below close it.
  StreamPtr stream = FdStream(fd, path);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return base::Fail(PathError{"stat", path, errno}.AsError());
  if (!S_ISREG(opened.st_mode)) return base::Fail(NotRegular{path, opened.st_mode}.AsError());
  return stream;
}

base::Result<std::string> LiveResolve(const std::string& path) {
  if (base::Error err = RefuseZeroByte("resolve", path)) return base::Fail(err);
  // With a null buffer realpath allocates the result with malloc, hence free. It needs every part
  // of the path to exist, so a missing file fails with ENOENT.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return base::Fail(PathError{"resolve", path, errno}.AsError());
  return std::string(resolved.get());
}

base::Result<std::vector<std::string>> LiveList(const std::string& path) {
  return ListKind(path, true);
}

base::Result<std::vector<std::string>> LiveFiles(const std::string& path) {
  return ListKind(path, false);
}

base::Result<std::string> LiveAppAlias(const std::string& path) {
  if (base::Error err = RefuseZeroByte("lstat", path)) return base::Fail(err);
  struct stat st {};
  // lstat looks at the link itself, so a dangling link counts as existing.
  if (::lstat(path.c_str(), &st) != 0) return base::Fail(PathError{"lstat", path, errno}.AsError());
  return base::Fail(ErrNotAnAppAlias);
}

}  // namespace vantrel::adapter::file
