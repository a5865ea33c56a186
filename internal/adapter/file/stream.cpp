/*
 * Reads from an owned descriptor, puts a byte limit on another stream, and gathers a stream into
 * one string. A capped read passes through CappedReader to the stream it owns, and closing goes
 * the same way. ReadAll is ReadUpTo without a ceiling, and its loop works on either kind of stream
 * through Read and SizeHint alone.
 */
#include "internal/adapter/file/stream.hpp"

#include <sys/stat.h>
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
      // A signal may interrupt the call before anything is read; trying again keeps that from
      // looking like a failed file.
      if (errno != EINTR) return {0, PathError{"read", path_, errno}.AsError()};
    }
  }

  std::optional<std::size_t> SizeHint() const override {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
  }

  base::Error Close() override {
    if (fd_ < 0) return {};
    // Clearing fd_ first makes a second Close, such as the destructor's, do nothing instead of
    // closing a number that may have been reused.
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
    // With a limit of 10 and nothing read, room is 11. An 11-byte input then gives read_ 11 and
    // past 1, so 10 bytes go out with the error; a 10-byte input leaves room for 1, and the next
    // read finds the end.
    const auto room = static_cast<std::uint64_t>(limit_ - read_ + 1);
    if (buf.size() > room) buf = buf.first(room);
    ReadResult r = inner_->Read(buf);
    read_ += static_cast<std::int64_t>(r.count);
    if (read_ <= limit_) return r;
    const auto past = static_cast<std::size_t>(read_ - limit_);
    return {r.count > past ? r.count - past : 0, TooLarge{path_, limit_}.AsError()};
  }

  std::optional<std::size_t> SizeHint() const override {
    const auto inner = inner_->SizeHint();
    if (!inner) return std::nullopt;
    return std::min(*inner, static_cast<std::size_t>(limit_) + 1);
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

// Reads land in the string itself, sized once by the stream's hint and
// otherwise asking for as much as is already held, so a large file costs a
// few reads and no copying between buffers.
base::Result<std::string> ReadUpTo(Stream& stream, std::size_t most) {
  std::string out;
  // One byte beyond the hint leaves room for the read that returns 0, so a 16-byte file whose hint
  // is right needs no growth at the end.
  if (const auto hint = stream.SizeHint(); hint && most > 0) out.reserve(std::min(*hint, most - 1) + 1);
  while (out.size() < most) {
    const std::size_t had = out.size();
    std::size_t want = out.capacity() - had;
    if (want == 0) want = std::max<std::size_t>(64 * 1024, had);
    want = std::min(want, most - had);
    ReadResult r;
    // The first had bytes are kept, and the returned length cuts off what the read did not fill,
    // so the new space need not be zeroed first.
    out.resize_and_overwrite(had + want, [&](char* p, std::size_t) {
      r = stream.Read(std::span<char>(p + had, want));
      return had + r.count;
    });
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
