#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {

// The layer is not built yet; until it is, it says so.
Result Ask(const base::Context&, const Input&) {
  Result r;
  r.Status = status::Status::Unknown;
  r.Reason = status::Reason::ProbeError;
  r.Detail = "not implemented";
  return r;
}

}  // namespace vantrel::core::handshake
