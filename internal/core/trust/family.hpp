// One runtime family asked under its own time limit.
#pragma once

#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/descriptor.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {

struct Family {
  Descriptor descriptor;
  trust::Probe probe;
};

struct Answer {
  Descriptor descriptor;
  std::vector<report::TrustStore> rows;
  base::Error err;
  bool timedOut = false;  // the family's time ran out
};

// "this layer had no time left to ask, so this store was never read"
extern const base::Error ErrNoTimeLeft;

// The probe gets what is left of the layer, or PerProbe when that is less;
// a probe that throws is an error of its family, never of the layer.
Answer AskFamily(const base::Context& ctx, const Input& in, const Family& family, const Chain& chain);

}  // namespace vantrel::core::trust
