#include "internal/adapter/output/write_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/base/path.hpp"

namespace vantrel::adapter::output {
namespace {

using file::PathError;

constexpr std::string_view kTempPrefix = ".vantrel-report-";
// Names drawn before giving up on a folder full of taken names.
constexpr int kTempAttempts = 10000;

// Only a name can be moved into place; anything else at the path is refused
// with what to give instead.
base::Error RefuseUnwritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return {};  // not there yet, or not inspectable: creating will tell
  if (S_ISDIR(st.st_mode)) {
    return base::Errorf(
        "{} is a directory rather than a file, so there is no name to write the report under. Give "
        "a path including "
        "a file name, or use - to send the report to standard output",
        path);
  }
  std::string_view kind;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) kind = "device";
  if (S_ISFIFO(st.st_mode)) kind = "named pipe";
  if (S_ISSOCK(st.st_mode)) kind = "socket";
  if (kind.empty()) return {};
  return base::Errorf(
      "{} is a {} rather than a file, and a report is written under a temporary name and renamed "
      "into place, which "
      "cannot be done to a {}. Use - to send the report to standard output, or give a path to a "
      "file",
      path, kind, kind);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The folders whose names stand for a process's open descriptors, as given or
// as the kernel resolves them (/proc/self becomes /proc/<pid>).
bool IsDescriptorFolder(std::string_view dir) {
  if (dir == "/dev/fd" || dir == "/proc/self/fd" || dir == "/proc/thread-self/fd") return true;
  if (!dir.starts_with("/proc/") || !dir.ends_with("/fd")) return false;
  std::string_view middle = dir.substr(6, dir.size() - 9);
  if (AllDigits(middle)) return true;
  std::size_t task = middle.find("/task/");
  return task != std::string_view::npos && AllDigits(middle.substr(0, task)) &&
         AllDigits(middle.substr(task + 6));
}

bool InDescriptorFolder(const std::string& path) {
  std::string dir = base::DirPath(path);
  if (IsDescriptorFolder(dir)) return true;
  base::Result<std::string> resolved = file::LiveResolve(dir);
  return resolved && IsDescriptorFolder(*resolved);
}

// Renaming over such a name would replace the link itself (/dev/stdout for
// one), never reaching the file the descriptor holds; every hop of a link
// chain is looked at, since /dev/stdout leads to /proc/self/fd/1.
base::Error RefuseDescriptor(const std::string& path) {
  std::string hop = path;
  for (int i = 0; i < 40; ++i) {  // the kernel's own limit on links followed
    if (InDescriptorFolder(hop)) {
      return base::Errorf(
          "{} stands for an open descriptor of this process rather than a file, and a report is "
          "written under a temporary name and renamed into place, which cannot be done to a "
          "descriptor. Use - to send the report to standard output, or give a path to a file",
          path);
    }
    char target[PATH_MAX];
    ssize_t n = ::readlink(hop.c_str(), target, sizeof target - 1);
    if (n < 0) return {};
    std::string_view next(target, static_cast<std::size_t>(n));
    hop = next.starts_with('/') ? std::string(next) : base::JoinPath(base::DirPath(hop), next);
  }
  return {};
}

std::uint32_t RandomNumber() {
  std::uint32_t n = 0;
  if (::getrandom(&n, sizeof n, 0) == sizeof n) return n;
  // Uniqueness, not secrecy, is what the number is for.
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::uint32_t>(ts.tv_nsec) ^ static_cast<std::uint32_t>(::getpid());
}

struct Temp {
  int fd;
  std::string name;
};

// The failure of the call just made: errno is read before any text is built,
// since building it may allocate and so change errno.
base::Error Failed(const char* op, const std::string& path) {
  const int err = errno;
  return PathError{op, path, err}.AsError();
}

base::Result<Temp> CreateTemp(const std::string& dir) {
  for (int i = 0; i < kTempAttempts; ++i) {
    std::string name = base::JoinPath(dir, fmt::format("{}{}", kTempPrefix, RandomNumber()));
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) return Temp{fd, name};
    if (errno != EEXIST) break;
  }
  const int err = errno;
  // The pattern, not the last number drawn, says what was attempted.
  return base::Fail(
      PathError{"open", base::JoinPath(dir, std::string(kTempPrefix) + "*"), err}.AsError());
}

base::Error WriteAll(int fd, const std::string& name, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed("write", name);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Permissions, bytes, flush and close; the file is closed whatever fails.
base::Error Fill(const Temp& temp, std::string_view bytes) {
  base::Error err;
  if (::fchmod(temp.fd, 0600) != 0) err = Failed("chmod", temp.name);
  if (!err) err = WriteAll(temp.fd, temp.name, bytes);
  if (!err && ::fsync(temp.fd) != 0) err = Failed("sync", temp.name);
  // Linux releases the descriptor even when close fails; never retried.
  if (::close(temp.fd) != 0 && !err && errno != EINTR)
    err = Failed("close", temp.name);
  return err;
}

// `failure` joined by the removal's own sentence when the temporary file
// stays behind.
base::Error RemoveAfter(const std::string& temp, base::Error failure) {
  if (::unlink(temp.c_str()) == 0 || errno == ENOENT) return failure;
  base::Error removal = Failed("remove", temp);
  return base::Error::Join(
      {std::move(failure),
       base::Wrapf(removal, "the temporary file {} could not be removed and is still there: {}",
                   temp, removal)});
}

}  // namespace

base::Error WriteFile(const std::string& path, std::string_view bytes) {
  if (base::Error err = file::RefuseZeroByte("open", path)) {
    return base::Wrapf(err, "creating a temporary file beside {}: {}", path, err);
  }
  if (base::Error refused = RefuseUnwritable(path)) return refused;
  if (base::Error refused = RefuseDescriptor(path)) return refused;
  base::Result<Temp> temp = CreateTemp(base::DirPath(path));
  if (!temp)
    return base::Wrapf(temp.error(), "creating a temporary file beside {}: {}", path, temp.error());
  if (base::Error err = Fill(*temp, bytes)) {
    return RemoveAfter(temp->name, base::Wrapf(err, "writing {}: {}", path, err));
  }
  if (::rename(temp->name.c_str(), path.c_str()) != 0) {
    const int rename_errno = errno;
    base::Error err =
        base::Errorf("rename {} {}: {}", temp->name, path, file::ErrnoText(rename_errno));
    return RemoveAfter(temp->name,
                       base::Wrapf(err, "moving the finished report to {}: {}", path, err));
  }
  return {};
}

}  // namespace vantrel::adapter::output
