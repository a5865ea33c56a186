// An in-memory file tree behind the file operations the probes are given:
// files by absolute path, folders listed from the paths below them.
#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/guard.hpp"

namespace vantrel::adapter::probe::testing {

// Hands out its own copy of the bytes, as many per call as the buffer holds. The end shows as a
// read of zero bytes without an error, the sign ReadEndOf waits for.
class MemoryStream final : public file::Stream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  file::ReadResult Read(std::span<char> buf) override {
    // at_ moves only by n, so it cannot pass the size and the subtraction cannot wrap. With a
    // buffer of 65536, a file of 70000 bytes gives 65536, then 4464, then 0.
    const std::size_t n = std::min(buf.size(), bytes_.size() - at_);
    std::memcpy(buf.data(), bytes_.data() + at_, n);
    at_ += n;
    return {n, {}};
  }
  base::Error Close() override { return {}; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

struct FakeFiles {
  std::map<std::string, std::string> files;
  std::map<std::string, base::Error> failing;  // paths whose opening or listing fails

  file::Source Source() const {
    // The function keeps a pointer to this object, which must outlive it; later changes to the
    // maps are seen.
    return [this](const std::string& path) -> base::Result<file::StreamPtr> {
      // Checked before files, so a path in both maps fails.
      if (auto f = failing.find(path); f != failing.end()) return base::Fail(f->second);
      auto it = files.find(path);
      if (it == files.end()) return base::Fail(file::PathError{"open", path, ENOENT}.AsError());
      return file::StreamPtr(std::make_unique<MemoryStream>(it->second));
    };
  }
  file::List Files() const {
    return [this](const std::string& dir) -> base::Result<std::vector<std::string>> {
      if (auto f = failing.find(dir); f != failing.end()) return base::Fail(f->second);
      std::vector<std::string> out;
      for (const auto& [path, bytes] : files) {
        // Direct children only: for /ca, /ca/root.pem is listed, but /ca/sub/a.pem and /cab are
        // not.
        if (path.starts_with(dir + "/") && path.find('/', dir.size() + 1) == std::string::npos) {
          out.push_back(path);
        }
      }
      if (out.empty()) return base::Fail(file::PathError{"open", dir, ENOENT}.AsError());
      return out;
    };
  }
};

}  // namespace vantrel::adapter::probe::testing
