/*
 * Words the file guards' refusals and failed system calls as base::Error values. Each AsError
 * builds a sentence from the struct's fields and attaches the struct itself, so a caller can get
 * the fields back with base::As instead of reading the text. IsNotExist works that way on
 * PathError, and RefuseZeroByte makes a PathError for a call that was never tried.
 */
#include "internal/adapter/file/errors.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "internal/base/errno_text.hpp"

namespace vantrel::adapter::file {

const base::Error ErrNotAnAppAlias =
    base::Error::New("not an app execution alias in the shape this program was measured on");

base::Error RemotePath::AsError() const {
  // Without a link target the path itself is the remote one, so the sentence names just that.
  if (Via.empty()) {
    return base::Error::Typed(
        fmt::format("{} is not on this machine - opening it would connect to another host and "
                    "authenticate as "
                    "whoever is running this, so it was reported instead of opened",
                    Path),
        *this);
  }
  return base::Error::Typed(
      fmt::format("{} leads to {}, which is not on this machine - opening it would connect to "
                  "another host and "
                  "authenticate as whoever is running this, so it was reported instead of opened",
                  Path, Via),
      *this);
}

std::string ModeTypeText(mode_t mode) {
  std::string out;
  // The mask removes the permission bits: 0100644 leaves 0100000, a regular file with no letter,
  // and 040755 leaves 040000, which gives "d".
  switch (mode & S_IFMT) {
    case S_IFREG:
      break;
    case S_IFDIR:
      out = "d";
      break;
    case S_IFLNK:
      out = "L";
      break;
    case S_IFBLK:
      out = "D";
      break;
    case S_IFIFO:
      out = "p";
      break;
    case S_IFSOCK:
      out = "S";
      break;
    case S_IFCHR:
      out = "Dc";
      break;
    default:
      out = "?";
  }
  return out + "---------";
}

bool NotRegular::IsDir() const { return S_ISDIR(Mode); }

base::Error NotRegular::AsError() const {
  return base::Error::Typed(
      fmt::format("{} is not a regular file ({}), and only a regular file is read, because "
                  "reading anything else may wait for ever",
                  Path, ModeTypeText(Mode)),
      *this);
}

base::Error NotRegular::AsListError() const {
  return base::Error::Typed(
      fmt::format("{} is not a directory ({}), so there is nothing in it to list", Path,
                  ModeTypeText(Mode)),
      *this);
}

base::Error TooLarge::AsError() const {
  return base::Error::Typed(
      fmt::format(
          "{} is larger than the {} bytes this may be read under, so it was not handed to a parser",
          Path, Limit),
      *this);
}

std::string ErrnoText(int err) { return base::ErrnoText(err); }

base::Error PathError::AsError() const {
  return base::Error::Typed(fmt::format("{} {}: {}", Op, Path, ErrnoText(Errno)), *this);
}

base::Error RefuseZeroByte(const char* op, const std::string& path) {
  // The empty error means the path may be used.
  if (path.find('\0') == std::string::npos) return {};
  // No system call has failed here, so errno says nothing about this path and EINVAL is given
  // outright.
  return PathError{op, path, EINVAL}.AsError();
}

bool IsNotExist(const base::Error& err) {
  // The payload decides, not the message, and ENOENT alone counts: ENOTDIR, for a path that runs
  // through a non-folder, gives false.
  const PathError* p = base::As<PathError>(err);
  return p != nullptr && p->Errno == ENOENT;
}

}  // namespace vantrel::adapter::file
