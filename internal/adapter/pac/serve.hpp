// The PAC child: reads one request, evaluates it in the sandbox, asking the
// parent for lookups over the same pipes, and answers with a result or a
// refusal.
#pragma once

#include <functional>
#include <string_view>

#include "internal/adapter/file/stream.hpp"
#include "internal/adapter/pac/wire.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::pac {

// "the run that asked for this evaluation stopped answering"
extern const base::Error errParentGone;

// Answers one request and gives ExitAnswered or ExitRefused. Its watchdog
// may instead call `exit` with ExitMemory or ExitDeadline at any moment.
int Serve(file::Stream& in, const Writer& out, std::string_view program,
          const std::function<void(int)>& exit);

// Confines this process (see Confine: nothing but what an evaluation makes),
// then serves; a process that cannot confine itself wholly refuses the
// script. Must run before anything is read and before any thread starts.
int ServeConfined(file::Stream& in, const Writer& out, std::string_view program,
                  const std::function<void(int)>& exit);

// The child's hard memory limit: four ceilings, or all of memory when that
// would overflow.
std::uint64_t HardLimit(std::uint64_t ceiling);

}  // namespace vantrel::adapter::pac
