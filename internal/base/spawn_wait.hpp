// Waiting for a spawned child while feeding its standard input and
// collecting its two outputs, in one poll over the pipes, the child's pidfd
// and the context's wake descriptor.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "internal/base/capped.hpp"
#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/spawn.hpp"

namespace vantrel::base {

struct Collect {
  // Written to the child's standard input, which is then closed; the child
  // must have been spawned with a stdin pipe. A child that stops reading
  // ends the feeding, not the wait.
  std::optional<std::string_view> input;
  Capped* out = nullptr;
  Capped* err = nullptr;
  // How long the pipes may stay open after the exit or the stop.
  Duration grace{};
  // Ends the child when the context ends before it exited.
  std::function<void(Child&)> stop;
  // Called when the grace runs out before the exit was seen and both
  // pipes closed; may be empty.
  std::function<void(Child&)> late;
};

struct Collected {
  int code = 0;    // Wait's answer: -1 after a signal
  // The context's state when the exit was seen or the stop sent.
  Error state;
  bool stopped = false;  // stop was called
  bool held = false;     // a pipe outlived the grace
  Error failure;         // polling itself failed; the child was stopped
};

// Returns once the child is reaped and its pipes have closed or the grace
// has run out; our ends of the pipes are closed then.
Collected WaitCollecting(Child& child, const Context& ctx, const Collect& plan);

}  // namespace vantrel::base
