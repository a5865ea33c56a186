// What a file source hands out: a stream that is read and then closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "internal/base/error.hpp"

namespace vantrel::adapter::file {

// The outcome of one read, Go style: bytes may arrive together with an error.
struct ReadResult {
  std::size_t count = 0;
  base::Error err;
};

class Stream {
 public:
  virtual ~Stream() = default;
  // Up to buf.size() bytes. A count of 0 without an error is the end.
  virtual ReadResult Read(std::span<char> buf) = 0;
  // How many bytes the stream expects to deliver, when it can tell (a
  // regular file's size): a reader sizes its buffer once by it. Only a hint.
  virtual std::optional<std::size_t> SizeHint() const { return std::nullopt; }
  // Releases the stream; later reads fail. Destruction closes too.
  virtual base::Error Close() = 0;
};

using StreamPtr = std::unique_ptr<Stream>;

// Everything up to the end, or the first error (what arrived is dropped).
base::Result<std::string> ReadAll(Stream& stream);
// As ReadAll, stopping once `most` bytes arrived: a caller with a limit asks
// for one byte more to tell an oversized input without reading it all.
base::Result<std::string> ReadUpTo(Stream& stream, std::size_t most);

// A stream over an open descriptor, which it owns.
StreamPtr FdStream(int fd, std::string path);

// A stream that delivers at most `limit` bytes of `inner` and then fails
// with TooLarge for ever, never asking `inner` for more than one byte past
// the limit in all.
StreamPtr Capped(StreamPtr inner, std::string path, std::int64_t limit);

}  // namespace vantrel::adapter::file
