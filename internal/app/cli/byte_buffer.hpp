// One buffer over the bytes of standard input, kept across every input a
// tool reads from it: a reader of its own per input would lose what the
// one before had read ahead.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/error.hpp"

namespace vantrel::app::cli {

// Where the buffer refills from; it may change between reads (a terminal in
// line mode, then the same terminal raw).
using ByteSource = std::function<adapter::file::ReadResult(std::span<char>)>;

ByteSource SourceOf(adapter::file::Stream& stream);

class ByteBuffer {
 public:
  static constexpr std::size_t kSize = 4096;

  // The next byte (0 to 255), -1 at the end of input, or the error.
  struct Next {
    int byte = -1;
    base::Error err{};
  };
  Next Get(const ByteSource& source);

  // Whether bytes are waiting that Get gives without reading.
  bool Buffered() const { return pos_ < data_.size(); }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

struct LineRead {
  std::string text{};
  bool missing = false;  // the input ended before any byte of the line
  bool over = false;     // more than the limit; the text is not kept
  base::Error err{};
};

// One line without its line feed and one carriage return before it (or
// before the end of input); reading stops once the line has passed `max`.
LineRead ReadLine(ByteBuffer& buffer, const ByteSource& source, std::int64_t max);

}  // namespace vantrel::app::cli
