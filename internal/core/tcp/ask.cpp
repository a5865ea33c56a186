#include "internal/core/tcp/tcp.hpp"

namespace vantrel::core::tcp {

// The layer is not built yet; until it is, it says so.
Result Ask(const base::Context&, const Input&) {
  return Result{status::Status::Unknown, status::Reason::ProbeError, "not implemented", std::nullopt,
                std::nullopt};
}

}  // namespace vantrel::core::tcp
