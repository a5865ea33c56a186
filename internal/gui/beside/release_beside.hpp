// Hands the heap's freed memory back to the system on a worker, so the user
// interface never waits for it.
#pragma once

namespace vantrel::gui::beside {

// Starts the worker and returns at once; the worker is joined at exit (or
// by the next call, which waits for the one before).
void ReleaseBeside();

}  // namespace vantrel::gui::beside
