// Waiting on a non-blocking descriptor under a context: the descriptor is
// polled together with the context's wake descriptor and the time it has left.
#pragma once

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dial {

// Nothing once fd is ready for `events` (or has an error to report), the
// context's error once it has ended.
base::Error WaitReady(const base::Context& ctx, int fd, short events);

}  // namespace vantrel::adapter::dial
