#include "internal/app/cli/byte_buffer.hpp"

namespace vantrel::app::cli {

ByteSource SourceOf(adapter::file::Stream& stream) {
  return [&stream](std::span<char> buf) { return stream.Read(buf); };
}

ByteBuffer::Next ByteBuffer::Get(const ByteSource& source) {
  if (!Buffered()) {
    data_.resize(kSize);
    adapter::file::ReadResult r = source(std::span<char>(data_.data(), data_.size()));
    data_.resize(r.count);
    pos_ = 0;
    if (r.err) {
      data_.clear();
      return {-1, r.err};
    }
    if (r.count == 0) return {};
  }
  return {static_cast<unsigned char>(data_[pos_++]), {}};
}

LineRead ReadLine(ByteBuffer& buffer, const ByteSource& source, std::int64_t max) {
  LineRead line;
  const std::size_t most = static_cast<std::size_t>(max) + 2;
  bool ended = false;
  while (line.text.size() < most) {
    ByteBuffer::Next next = buffer.Get(source);
    if (next.err) return LineRead{.err = next.err};
    if (next.byte == '\n') {
      ended = true;
      break;
    }
    if (next.byte < 0) {
      if (line.text.empty()) return LineRead{.missing = true};
      ended = true;
      break;
    }
    line.text += static_cast<char>(next.byte);
  }
  if (ended && line.text.ends_with('\r')) line.text.pop_back();
  if (line.text.size() > static_cast<std::size_t>(max)) return LineRead{.over = true};
  return line;
}

}  // namespace vantrel::app::cli
