// Shuts the PAC child off from the machine before it touches any script:
// no new privileges, an empty network namespace where the kernel allows
// one, and a system-call filter that refuses sockets, new programs and
// processes, tracing, signals to others, namespace changes, and files
// opened to write, create, rename or remove.
#pragma once

#include "internal/base/error.hpp"

namespace vantrel::adapter::pac {

// Must run while the process has one thread. An error means the filter is
// not in place.
base::Error Confine();

}  // namespace vantrel::adapter::pac
