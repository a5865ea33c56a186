#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {

// The layer is not built yet; until it is, it says so.
Result Ask(const base::Context&, const Input&) {
  return Result{status::Status::Unknown, status::Reason::ProbeError, "not implemented", std::nullopt};
}

}  // namespace vantrel::core::trust
