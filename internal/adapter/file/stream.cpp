#include "internal/adapter/file/stream.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::file {
namespace {

class FdReader final : public Stream {
 public:
  FdReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FdReader() override { Close(); }

  ReadResult Read(std::span<char> buf) override {
    if (fd_ < 0) return {0, PathError{"read", path_, EBADF}.AsError()};
    for (;;) {
      ssize_t n = ::read(fd_, buf.data(), buf.size());
      if (n >= 0) return {static_cast<std::size_t>(n), {}};
      if (errno != EINTR) return {0, PathError{"read", path_, errno}.AsError()};
    }
  }

  base::Error Close() override {
    if (fd_ < 0) return {};
    int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    if (::close(fd) != 0 && errno != EINTR) return PathError{"close", path_, errno}.AsError();
    return {};
  }

 private:
  int fd_;
  std::string path_;
};

class CappedReader final : public Stream {
 public:
  CappedReader(StreamPtr inner, std::string path, std::int64_t limit)
      : inner_(std::move(inner)), path_(std::move(path)), limit_(limit) {}

  ReadResult Read(std::span<char> buf) override {
    if (read_ > limit_) return {0, TooLarge{path_, limit_}.AsError()};
    const auto room = static_cast<std::uint64_t>(limit_ - read_ + 1);
    if (buf.size() > room) buf = buf.first(room);
    ReadResult r = inner_->Read(buf);
    read_ += static_cast<std::int64_t>(r.count);
    if (read_ <= limit_) return r;
    const auto past = static_cast<std::size_t>(read_ - limit_);
    return {r.count > past ? r.count - past : 0, TooLarge{path_, limit_}.AsError()};
  }

  base::Error Close() override { return inner_->Close(); }

 private:
  StreamPtr inner_;
  std::string path_;
  std::int64_t limit_;
  std::int64_t read_ = 0;
};

}  // namespace

base::Result<std::string> ReadAll(Stream& stream) {
  return ReadUpTo(stream, std::string::npos);
}

base::Result<std::string> ReadUpTo(Stream& stream, std::size_t most) {
  std::string out;
  char buf[64 * 1024];
  while (out.size() < most) {
    ReadResult r = stream.Read(std::span<char>(buf, std::min(sizeof buf, most - out.size())));
    out.append(buf, r.count);
    if (r.err) return base::Fail(r.err);
    if (r.count == 0) break;
  }
  return out;
}

StreamPtr FdStream(int fd, std::string path) {
  return std::make_unique<FdReader>(fd, std::move(path));
}

StreamPtr Capped(StreamPtr inner, std::string path, std::int64_t limit) {
  return std::make_unique<CappedReader>(std::move(inner), std::move(path), limit);
}

}  // namespace vantrel::adapter::file
