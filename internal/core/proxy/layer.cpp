#include "internal/core/proxy/proxy.hpp"

namespace vantrel::core::proxy {

// The layer is not built yet; until it is, it names no script, answers as
// not implemented, and has no endpoint to challenge.
Reading Read(const base::Context&, const Input&) { return Reading{}; }

Result Ask(const base::Context&, const Input&, Reading) {
  Result r;
  r.Status = status::Status::Unknown;
  r.Reason = status::Reason::ProbeError;
  r.Detail = "not implemented";
  return r;
}

Result Challenge(const base::Context&, const Input&, Result asked) { return asked; }

}  // namespace vantrel::core::proxy
