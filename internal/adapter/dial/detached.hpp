// A blocking platform call that can be neither cancelled nor bounded (a
// glibc name lookup waits as long as resolv.conf's options say), run on a
// thread of its own so the caller stops waiting when its context ends.
#pragma once

#include <functional>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dial {

// Runs `work` on a thread of its own and waits for it under ctx. No error
// once `work` has returned: everything it wrote is then visible here. The
// context's error when it ends first: the thread is left to finish on its
// own, so `work` must touch nothing but what its captures own (shared
// ownership, never the caller's stack). An error too when no thread could
// be started; `work` has then not run.
base::Error RunDetached(const base::Context& ctx, std::function<void()> work);

}  // namespace vantrel::adapter::dial
