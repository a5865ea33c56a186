// The CA directories OpenSSL reads beside a bundle, read as anchors under
// ceilings on how many entries and bytes this program takes in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe {

struct CADirectories {
  std::vector<std::string> Paths;  // in the order a runtime reads them
  std::size_t EntryCeiling = 0;    // the most entries one directory may list
  std::size_t ByteCeiling = 0;     // the most bytes the anchors may reach
};

// /etc/ssl/certs and /etc/pki/tls/certs, 4096 entries, 64 MiB.
const CADirectories& LinuxCADirectories();
// The directories a runtime reads beside its bundle on a platform: the
// Linux ones on "linux", none elsewhere.
CADirectories CADirectoriesOn(std::string_view platform);

// What a row says when a directory decides, may decide, or could not be
// weighed, given the directory (and the error for Unreadable).
struct DirectorySentences {
  std::function<std::string(const std::string& dir)> Closes;
  std::function<std::string(const std::string& dir, const base::Error& err)> Unreadable;
  std::function<std::string(const std::string& dir)> TooLarge;
};

// For a runtime reading the bundle `named` names through libcurl.
DirectorySentences LibcurlDirectorySentences(std::string_view named, std::string_view tool);

// A directory past one of the ceilings; tested by identity.
extern const base::Error ErrDirectoryTooLarge;

// Which listed files a reading keeps.
using FileFilter = std::function<bool(std::string_view path)>;

// `anchors` with a line feed and the bytes of each kept file of `dir`
// appended. A directory that does not exist adds nothing; a file that is
// gone by the time it is read is passed over.
base::Result<std::string> ReadDirectory(const file::Source& source, const file::List& files,
                                        const std::string& dir, const CADirectories& ceilings,
                                        const FileFilter& keep, std::string anchors);

// Eight lower-case hexadecimal digits, a full stop and decimal digits: the
// names OpenSSL looks certificates up by ("9d66eef0.0").
bool HashedName(std::string_view path);

struct Hashed {
  std::string anchors;
  std::string failedDirectory;  // with err: the directory that stopped the reading
  base::Error err;
};

// A row refused for want of a signer, tried again with each directory added
// to the bundle in turn: one that closes the chain, or could not be read
// in full, leaves the row undetermined.
void WeighDirectories(core::report::TrustStore& row, const file::Source& source, const file::List& files,
                      const CADirectories& dirs, std::string_view bundle, const core::trust::Chain& chain,
                      base::Instant at, const DirectorySentences& say);

// The sentence of a runtime that reads the hashed certificates of `dir`
// beside its bundle, when that directory could not be read in full.
std::string HashedDirectoryUnread(std::string_view runtime, const std::string& dir, const base::Error& err);

// The hashed certificates of every directory, in order; on the first
// failure no anchors, that directory and the failure.
Hashed HashedAnchors(const file::Source& source, const file::List& files, const CADirectories& dirs);

}  // namespace vantrel::adapter::probe
