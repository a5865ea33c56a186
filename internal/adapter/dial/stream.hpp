// An open byte stream, as a dialler gives it: read, written and closed under
// a context, so a blocked call returns as soon as the context ends.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dial {

class Stream {
 public:
  virtual ~Stream() = default;
  // At least one byte, or 0 at the end of the stream.
  virtual base::Result<std::size_t> Read(const base::Context& ctx, std::span<char> buffer) = 0;
  // All of data, or an error.
  virtual base::Error Write(const base::Context& ctx, std::string_view data) = 0;
  virtual void Close() = 0;
  // The socket under the stream, for a layer that drives it itself (TLS);
  // -1 when there is none.
  virtual int Fd() const = 0;
};

// Opens a stream to an address; `address` is a place as the allowed set
// spells it (host or IP address with port).
using Dialer =
    std::function<base::Result<std::unique_ptr<Stream>>(const base::Context& ctx, std::string_view address)>;

}  // namespace vantrel::adapter::dial
