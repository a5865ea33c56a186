// The live side of layer L3: a guarded TCP connect, the sorting of a failed
// dial into the layer's outcomes, and the one writer of a place text, so the
// allowed set and every connection compare byte-identical places.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/dial/guard.hpp"
#include "internal/base/error.hpp"
#include "internal/core/tcp/tcp.hpp"

namespace vantrel::adapter::tcp {

// Connects through dial::DialTCP once `mayReach` permits the place; with no
// check, a place that is not an address and port, or a refusal, the answer
// is core::tcp::ErrRefusedByRule and nothing is dialled.
core::tcp::Connect Connect(dial::MayReach mayReach);

// One of ErrRefused, ErrReset, ErrUnreachable and ErrTimeout of core::tcp,
// from the errno a dial failure carries or the context's deadline.
base::Error Classify(const base::Error& err);

// "a.b.c.d:port" or "[v6]:port" in canonical address text; the address must
// be an IP address and the port 1 to 65535.
base::Result<std::string> Target(std::string_view address, int port);

}  // namespace vantrel::adapter::tcp
