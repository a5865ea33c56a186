/*
 * Reads CA directories into one run of anchor text and uses it to reconsider a refused chain.
 * ReadDirectory does the reading under the ceilings for both callers: WeighDirectories takes every
 * file and verifies the chain again after each directory, while HashedAnchors keeps only names
 * that pass HashedName. The anchors are handed from one directory to the next, so the byte ceiling
 * holds for the bundle and all directories together.
 */
#include "internal/adapter/probe/ca_directories.hpp"

#include <fmt/format.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/verify.hpp"

namespace vantrel::adapter::probe {

const base::Error ErrDirectoryTooLarge = base::Error::New("it holds more than this program reads");

const CADirectories& LinuxCADirectories() {
  static const CADirectories dirs{{"/etc/ssl/certs", "/etc/pki/tls/certs"}, 4096, 64 << 20};
  return dirs;
}

CADirectories CADirectoriesOn(std::string_view platform) {
  if (platform == "linux") return LinuxCADirectories();
  return {};
}

DirectorySentences LibcurlDirectorySentences(std::string_view named, std::string_view tool) {
  // The closures keep their own copies of this text and of the tool's name, so they may outlive
  // the views passed in.
  const std::string opening = fmt::format("the file {} names does not close this chain and ", named);
  return {
      [opening, tool = std::string(tool)](const std::string& dir) {
        return opening + fmt::format("a certificate in {} does - a {} built to read that directory as well trusts it, so what this one makes of the chain is undetermined", dir, tool);
      },
      [opening](const std::string& dir, const base::Error& err) {
        return opening + fmt::format("{} could not be read in full ({}), so whether a certificate there closes it is undetermined", dir, err);
      },
      [opening](const std::string& dir) {
        return opening + fmt::format("{} holds more than this program reads, so whether a certificate there closes it is undetermined", dir);
      },
  };
}

void WeighDirectories(core::report::TrustStore& row, const file::Source& source, const file::List& files,
                      const CADirectories& dirs, std::string_view bundle, const core::trust::Chain& chain,
                      base::Instant at, const DirectorySentences& say) {
  // Only a refusal for an unknown authority can be changed by more anchors; any other row is left
  // as it is.
  if (!row.Refused() || row.TrustFailure != core::report::TrustFailure::UnknownAuthority) return;
  std::string anchors(bundle);
  auto every = [](std::string_view) { return true; };
  for (const std::string& dir : dirs.Paths) {
    // The anchors grow with each directory, so the second try sees the bundle, the first directory
    // and the second. The first directory that fails or closes the chain ends the weighing, and
    // later ones are not read.
    auto read = ReadDirectory(source, files, dir, dirs, every, std::move(anchors));
    if (!read && base::Is(read.error(), ErrDirectoryTooLarge)) {
      return Undetermined(row, say.TooLarge(dir));
    }
    if (!read) return Undetermined(row, say.Unreadable(dir, read.error()));
    anchors = std::move(*read);
    // Verifying into a separate row keeps the original refusal intact when no directory closes the
    // chain.
    core::report::TrustStore fresh;
    fresh.Runtime = row.Runtime;  // under the same runtime's rules
    Verify(fresh, anchors, chain, at);
    if (fresh.TrustsPresentedChain == true) return Undetermined(row, say.Closes(dir));
  }
}

base::Result<std::string> ReadDirectory(const file::Source& source, const file::List& files,
                                        const std::string& dir, const CADirectories& ceilings,
                                        const FileFilter& keep, std::string anchors) {
  auto listed = files(dir);
  if (!listed) {
    if (file::IsNotExist(listed.error())) return anchors;
    return base::Fail(listed.error());
  }
  // Counted before the filter, so files that would not be kept use up the ceiling too.
  if (listed->size() > ceilings.EntryCeiling) return base::Fail(ErrDirectoryTooLarge);
  for (const std::string& path : *listed) {
    if (!keep(path)) continue;
    auto bytes = file::ReadFrom(source, path);
    if (!bytes && file::IsNotExist(bytes.error())) continue;
    if (!bytes) return base::Fail(bytes.error());
    // The 1 is the line feed added below. Reaching the ceiling exactly is allowed.
    if (anchors.size() + bytes->size() + 1 > ceilings.ByteCeiling) {
      return base::Fail(ErrDirectoryTooLarge);
    }
    // Without the line feed, a file that does not end in one would run its last PEM line into the
    // first line of the next.
    anchors.push_back('\n');
    anchors += *bytes;
  }
  return anchors;
}

bool HashedName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Ten is eight digits, the full stop and at least one more digit. Checking the size first also
  // keeps name[8] in range.
  if (name.size() < 10 || name[8] != '.') return false;
  for (char c : name.substr(0, 8)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  for (char c : name.substr(9)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Hashed HashedAnchors(const file::Source& source, const file::List& files, const CADirectories& dirs) {
  Hashed out;
  for (const std::string& dir : dirs.Paths) {
    // The anchors are moved out for the call and put back below. After a failure they are gone,
    // and the result is built anew without them.
    auto read = ReadDirectory(source, files, dir, dirs, HashedName, std::move(out.anchors));
    if (!read) return Hashed{"", dir, read.error()};
    out.anchors = std::move(*read);
  }
  return out;
}

std::string HashedDirectoryUnread(std::string_view runtime, const std::string& dir, const base::Error& err) {
  return fmt::format(
      "this {} also reads the directory {}, which could not be read in full ({}), so what it makes of the chain is undetermined",
      runtime, dir, err);
}

}  // namespace vantrel::adapter::probe
