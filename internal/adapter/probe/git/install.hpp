// Finding git installations without starting git: the executables along
// PATH, and installs known only by a system configuration file.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"

namespace vantrel::adapter::probe::git {

struct Install {
  // The executable found along PATH; for an install found by its system
  // file alone, the folder two levels above that file.
  std::string Instance;
  bool OnPath = false;
  std::string Root;          // the folder holding the executable; Instance otherwise
  std::string SystemConfig;  // empty when none was found
  std::string Architecture;  // empty for an install found by its file
};

// Places of a system file looked for whether or not a git is on PATH; those
// that are not absolute paths here are never tried.
const std::vector<std::string>& SystemConfigs();

// etc/gitconfig one and then two levels above the executable's folder: the
// first that opens, or empty.
std::string SystemConfigNear(const file::Source& source, const std::string& executable);

// The installs on PATH in PATH order, then those of the candidate files
// that no PATH install already claimed.
std::vector<Install> Find(const file::Source& source, const file::Resolve& resolve,
                          const std::vector<std::string>& candidates, const std::vector<std::string>& pathDirs);

// ["PATH"] for an install found on PATH or holding a PATH folder, else [].
std::vector<std::string> SelectedBy(const Install& install, const std::vector<std::string>& pathDirs);

}  // namespace vantrel::adapter::probe::git
