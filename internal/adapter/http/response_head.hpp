// The status line and header lines of an HTTP/1.x response, read off a
// stream and nothing after them: enough for a question whose answer is the
// status and a header or two, and for a fetch that reads its body itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/adapter/dial/stream.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::http {

// Past this a head is taken for garbage rather than waited out.
inline constexpr std::size_t kMaxHead = 65536;
inline constexpr std::size_t kReadBuffer = 4096;

struct ResponseHead {
  int Status = 0;
  // Every header in order, the name in lower case, continuation lines
  // joined to the value they continue with one blank.
  std::vector<std::pair<std::string, std::string>> Headers{};

  // The value of every header called `name` (any case), in order.
  std::vector<std::string> Values(std::string_view name) const;
};

// `head` ends with its blank line (CRLF or bare LF line ends).
base::Result<ResponseHead> ParseResponseHead(std::string_view head);

// Reads through a kReadBuffer buffer until the blank line, at most `limit`
// bytes; a longer head, or a stream that ends first, is an error, and so is
// a failed read (its error kept, so a deadline is still one). Bytes read
// past the head are dropped.
base::Result<ResponseHead> ReadResponseHead(const base::Context& ctx, dial::Stream& stream,
                                            std::size_t limit = kMaxHead);
// As above, keeping in `rest` the bytes that arrived after the head: the
// start of the body.
base::Result<ResponseHead> ReadResponseHead(const base::Context& ctx, dial::Stream& stream,
                                            std::size_t limit, std::string& rest);

}  // namespace vantrel::adapter::http
