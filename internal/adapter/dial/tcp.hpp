// The live TCP dialler: a non-blocking connect to an IP address and port,
// given up as soon as the context ends. It never looks a name up; wrap it in
// Guarded so that a refused place never reaches the network.
#pragma once

#include <memory>
#include <string_view>

#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/dial/stream.hpp"

namespace vantrel::adapter::dial {

// `address` is "a.b.c.d:port" or "[v6]:port" (a zone after "%" allowed).
base::Result<std::unique_ptr<Stream>> DialTCP(const base::Context& ctx, std::string_view address);

}  // namespace vantrel::adapter::dial
