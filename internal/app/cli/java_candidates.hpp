// Where Java installations are looked for beyond PATH: the folders that
// installers and distributions put them in.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"

namespace vantrel::app::cli {

// The folders that hold Java installations, Windows's first.
const std::vector<std::string>& JavaParents();

// Every subfolder of each parent that is an absolute path here, is not
// remote and can be listed, in listing order, each followed by itself
// joined with Contents/Home (a macOS bundle's home). `folders` lists the
// subfolders of a folder.
std::vector<std::string> JavaCandidates(const std::vector<std::string>& parents,
                                        const adapter::file::List& folders);

}  // namespace vantrel::app::cli
