#include "internal/core/resolve/resolve.hpp"

namespace vantrel::core::resolve {

// The layer is not built yet; until it is, it says so.
Result Ask(const base::Context&, const Input&) {
  return Result{status::Status::Unknown, status::Reason::ProbeError, "not implemented", std::nullopt,
                std::nullopt};
}

}  // namespace vantrel::core::resolve
