// The platform's own name lookup, glibc getaddrinfo, asked the way most
// programs ask before they connect, and abandoned when the context ends.
#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::adapter::dial {

// getaddrinfo's own failure; found with base::As.
struct LookupFailure {
  int code = 0;         // an EAI_ value
  int systemError = 0;  // errno, for EAI_SYSTEM
};

struct LookupHints {
  int family = AF_UNSPEC;
  int socktype = SOCK_STREAM;
  int flags = 0;
};

// The addresses of `host` in the platform's order. A LookupFailure when
// getaddrinfo failed; the context's error (wrapped) when it ended first.
base::Result<std::vector<base::IP>> LookupHost(const base::Context& ctx, const std::string& host,
                                               LookupHints hints = {});

}  // namespace vantrel::adapter::dial
