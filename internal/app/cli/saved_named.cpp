/*
 * Turns the error from opening or reading a named file into a configuration fault whose sentence
 * tells the user what to do. The typed errors are tried one after another, then a missing file,
 * and whatever matches none of them falls through to a sentence that quotes the error itself.
 */
#include "internal/app/cli/saved_named.hpp"

#include "internal/adapter/file/errors.hpp"

namespace vantrel::app::cli {

Fault UnreadableNamed(const NamedFile& named, const std::string& path, const base::Error& err) {
  namespace file = adapter::file;
  if (base::As<file::TooLarge>(err)) {
    return ConfigFault("{} names {}, which is {} so it was not read", named.by, path,
                       named.tooLarge);
  }
  if (const auto* remote = base::As<file::RemotePath>(err)) {
    // Via holds the remote place that a local-looking path leads to. When it is empty the path
    // itself is the remote one, so there is no second place to name.
    if (!remote->Via.empty()) {
      return ConfigFault(
          "{} names {}, which leads to {} on another machine, and opening it would connect there "
          "as you. Copy the {} to this machine and name the copy",
          named.by, path, remote->Via, named.what);
    }
    return ConfigFault(
        "{} names {}, which is on another machine, and opening it would connect there as you. "
        "Copy the {} to this machine and name the copy",
        named.by, path, named.what);
  }
  if (const auto* notRegular = base::As<file::NotRegular>(err)) {
    if (notRegular->IsDir()) {
      return ConfigFault("{} names {}, which is a folder. Name the {} file in it", named.by, path,
                         named.what);
    }
    return ConfigFault("{} names {}, which is not a file, and reading it could wait for ever",
                       named.by, path);
  }
  if (file::IsNotExist(err)) return ConfigFault("{} names {}, and nothing is there", named.by, path);
  return ConfigFault("{} names {}, which could not be read: {}", named.by, path, err);
}

}  // namespace vantrel::app::cli
