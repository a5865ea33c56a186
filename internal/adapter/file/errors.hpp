// The refusals of the file guards, as typed payloads of base::Error so that
// readers can word their own sentences from the fields (base::As<T>), and the
// platform's own failures with the path they concern.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "internal/base/error.hpp"

namespace vantrel::adapter::file {

// A path that names another machine, or a link that leads to one.
struct RemotePath {
  std::string Path;
  std::string Via;  // the remote link target; empty when Path itself is remote
  base::Error AsError() const;
};

// Anything but a regular file where one was needed.
struct NotRegular {
  std::string Path;
  mode_t Mode = 0;  // st_mode: type and permission bits
  bool IsDir() const;
  base::Error AsError() const;
  // For a listing asked of something that is not a folder.
  base::Error AsListError() const;
};

// A file longer than the cap it is read under.
struct TooLarge {
  std::string Path;
  std::int64_t Limit = 0;
  base::Error AsError() const;
};

// The type bits of a mode in the ten-character mode form, permission bits
// shown as dashes: "d---------" for a folder, "Dc---------" for a terminal.
std::string ModeTypeText(mode_t mode);

// A failed system call on a path: "open /x: no such file or directory".
struct PathError {
  std::string Op;
  std::string Path;
  int Errno = 0;
  base::Error AsError() const;
};

// The C calls would cut a path at a zero byte and reach another file, so
// such a path is refused as an invalid argument to `op`.
base::Error RefuseZeroByte(const char* op, const std::string& path);

// The system's description of an error number, lower-cased at its start to
// sit after a colon.
std::string ErrnoText(int err);

// True when the error, or one it wraps, says the path does not exist.
bool IsNotExist(const base::Error& err);

// The fixed refusal of the app execution alias reader.
extern const base::Error ErrNotAnAppAlias;

}  // namespace vantrel::adapter::file
