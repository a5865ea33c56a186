// One DNS query, as layer L1 and the PAC lookup send it: one datagram out
// through a guarded dialler, then the first datagram that carries the
// query's identifier. A truncated reply is asked again once over TCP, as the
// C library does, through the same guard and under the same deadline; when
// that fails the truncated reply is returned for the caller to judge. No
// retry, no second resolver.
#pragma once

#include <memory>

#include "internal/adapter/dial/stream.hpp"
#include "internal/core/allowed/allowed.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::adapter::dns {

// The most bytes read of one datagram.
inline constexpr std::size_t kAnswerLimit = 4096;

// `datagrams` is bound as dial::Guarded(Socket, allowed set) and `streams`
// as dial::Guarded(dial::DialTCP, the same set). Errors wrap
// core::resolve::ErrRefused when the guard refused the resolver and
// core::resolve::ErrTimeout when nothing matching came back in time.
core::resolve::Exchange Exchange(dial::Dialer datagrams, dial::Dialer streams);

// The exchange as the program binds it: both dialers behind the connection
// guard over `allowed`.
core::resolve::Exchange GuardedExchange(std::shared_ptr<const core::allowed::Targets> allowed);

}  // namespace vantrel::adapter::dns
