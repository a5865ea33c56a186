// The outside operations a probe works with.
#pragma once

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/runner.hpp"

namespace vantrel::adapter::probe {

struct Ports {
  file::Source Source;    // the guarded opener
  file::Resolve Resolve;  // links resolved
  Runner Run;
};

}  // namespace vantrel::adapter::probe
