// The live start of a PAC child: this very program file in the PAC child
// mode, through the one spawn helper, bound to a context.
#pragma once

#include <string>

#include "internal/adapter/pac/isolated.hpp"

namespace vantrel::adapter::pac {

// Starts `executable` with the single argument --pac-sandbox and an empty
// environment. Reads of its standard output and writes to its standard input
// wait no longer than the context; Wait ends it once the context has ended.
// Its standard error is drained on a thread of its own into the sink, given
// 1 s after the exit.
// A context that has already ended starts nothing.
Start StartChild(std::string executable);

}  // namespace vantrel::adapter::pac
