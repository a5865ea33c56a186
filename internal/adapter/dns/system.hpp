// The system view: the platform's own resolver (glibc getaddrinfo), asked the
// way most programs ask before they connect. glibc sends its own queries to
// the resolv.conf servers and whatever NSS modules the machine configures;
// the connection guard cannot see them, so nothing here is refused by rule.
#pragma once

#include "internal/adapter/file/guard.hpp"
#include "internal/base/error.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::adapter::dns {

// Every address of a name, IPv4 and IPv6, in glibc's order. Gives up when
// the context ends and leaves glibc to finish on its own. An answer whose
// every address the hosts file gives the name is said to come from there;
// `open` reads that file.
core::resolve::SystemLookup System(file::Source open);

// Why a lookup brought no answer: none for an answer, and none for a name
// that does not exist; timeout when our own context ended first; anything
// else is a transport error (EAI_AGAIN too, which glibc gives at once on an
// ICMP port-unreachable as well as after its own retries).
core::report::NoAnswer systemNoAnswer(const base::Error& err);

}  // namespace vantrel::adapter::dns
