// A dialler for places as people write them, "proxy.corp:3128" as well as
// "127.0.0.1:3128". As in Go's dialler, the place is guarded and the lookup
// is not: the permission check sees the text as written, and a name is then
// asked of glibc, whose own queries no check can see.
#pragma once

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dial/stream.hpp"

namespace vantrel::adapter::dial {

// Applies `mayReach` to the address as given (absent: every address is
// refused), looks a host name up on a thread of its own, then connects to
// each of its addresses in glibc's order until one answers, all under the
// one context. A failed lookup keeps its LookupFailure; a failed connect
// gives the first address's error.
Dialer ByName(MayReach mayReach);

}  // namespace vantrel::adapter::dial
