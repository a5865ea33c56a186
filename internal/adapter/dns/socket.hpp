// The datagram socket a DNS query travels on: connected, so the kernel drops
// datagrams from any other source, and non-blocking, so every wait ends with
// the context.
#pragma once

#include <memory>
#include <string_view>

#include "internal/adapter/dial/stream.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dns {

// Refused before a socket is made: a query is never sent without a deadline.
extern const base::Error ErrNoDeadline;

// A dial::Dialer for UDP: `address` is "a.b.c.d:port" or "[v6]:port". Each
// Read of the stream gives one datagram; an ICMP refusal surfaces as a read
// error carrying dial::NetworkFailure.
base::Result<std::unique_ptr<dial::Stream>> Socket(const base::Context& ctx,
                                                   std::string_view address);

}  // namespace vantrel::adapter::dns
