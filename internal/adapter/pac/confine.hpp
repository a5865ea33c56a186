// Shuts the PAC child off from the machine before it touches any script: no
// core dumps or tracing by others, a user and a network namespace of its own,
// no new privileges, and a system-call filter that allows only what an
// evaluation makes (reads and writes on the pipes it was given, memory,
// threads, clocks and sleeps, its own limits) and refuses everything else.
#pragma once

#include "internal/base/error.hpp"

namespace vantrel::adapter::pac {

// Must run while the process has one thread. An error means the process is
// not wholly confined, and it must not run a script.
base::Error Confine();

}  // namespace vantrel::adapter::pac
