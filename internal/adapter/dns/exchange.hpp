// One DNS query over UDP, as layer L1 and the PAC lookup send it: one
// datagram out through a guarded dialler, then the first datagram that
// carries the query's identifier. No retry, no second resolver, no TCP: a
// truncated reply is returned for the caller to judge.
#pragma once

#include "internal/adapter/dial/stream.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::adapter::dns {

// The most bytes read of one datagram.
inline constexpr std::size_t kAnswerLimit = 4096;

// `dialer` is bound as dial::Guarded(Socket, allowed set). Errors wrap
// core::resolve::ErrRefused when the guard refused the resolver and
// core::resolve::ErrTimeout when nothing matching came back in time.
core::resolve::Exchange Exchange(dial::Dialer dialer);

}  // namespace vantrel::adapter::dns
