/*
 * Runs one TLS handshake per address and hands the outcomes to Grade. Ask first settles the cases
 * in which nothing can be tried, returning Unknown with a reason, then lets fanout::Over call
 * Attempt for each address. An attempt that returns an error is still an Outcome for Grade; one
 * that throws makes the whole layer Unknown.
 */
#include <fmt/format.h>

#include "internal/core/fanout/limit.hpp"
#include "internal/core/fanout/over.hpp"
#include "internal/core/handshake/grade.hpp"
#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {
namespace {

using status::Reason;

Result Unknown(Reason reason, std::string detail) {
  Result r;
  r.Status = status::Status::Unknown;
  r.Reason = std::move(reason);
  r.Detail = std::move(detail);
  return r;
}

// The first missing operation, in the order the layer needs them.
std::string Unusable(const Input& in) {
  if (!in.Shake) return "no way to complete a handshake was supplied, so nothing about TLS was established";
  if (!in.Now) return "no clock was supplied, so the time each handshake took could not be established";
  if (!in.Addresses) {
    return "no way to learn the addresses was supplied, so this layer could not know what to connect to";
  }
  return {};
}

Outcome Attempt(const base::Context& ctx, const Input& in, const std::string& address) {
  const base::Duration limit = fanout::LimitFor(ctx, in.PerAddress);
  // Zero means the layer's time is spent, so the address gets its own error and Shake is not
  // called.
  if (limit == base::Duration::zero()) return Outcome{address, {}, errNotAttempted};
  // Declared outside the if so that the timeout scope lives until Shake returns; a negative limit
  // leaves it empty and the layer's context is used.
  std::optional<base::CancelScope> own;
  if (limit > base::Duration::zero()) own.emplace(base::WithTimeout(ctx, limit));
  base::Result<Presented> shown = in.Shake(own ? own->ctx() : ctx, address, in.Port, in.ServerName);
  if (!shown) return Outcome{address, {}, shown.error()};
  return Outcome{address, std::move(*shown), {}};
}

}  // namespace

Result Ask(const base::Context& ctx, const Input& in) {
  if (std::string missing = Unusable(in); !missing.empty()) return Unknown(Reason::ProbeError, missing);
  if (in.Plaintext) {
    return Unknown(
        Reason::NothingToCheck,
        "the target was given as an http:// address, which does not use TLS, so no handshake was attempted - give the https:// address to diagnose TLS");
  }
  const report::OptionalList<std::string> addresses = in.Addresses();
  // An absent list means the addresses were not established; an empty one, below, means none
  // accepted.
  if (!addresses) {
    return Unknown(
        Reason::NothingToCheck,
        "nothing was established about which addresses accepted a connection, so there was nothing to hand shake with");
  }
  if (addresses->empty()) {
    return Unknown(Reason::NothingToCheck, "no address accepted a connection, so there was nothing to hand shake with");
  }
  // Sized before the threads start, so each attempt writes its own element and nothing moves; the
  // order stays that of the addresses.
  std::vector<Outcome> outcomes(addresses->size());
  base::Error fell = fanout::Over(static_cast<int>(addresses->size()), [&](int i) {
    const auto n = static_cast<std::size_t>(i);
    outcomes.at(n) = Attempt(ctx, in, addresses->at(n));
  });
  if (fell) return Unknown(Reason::ProbeError, fmt::format("this layer could not finish: {}", fell));
  return Grade(outcomes, in.Port, in.ServerName);
}

}  // namespace vantrel::core::handshake
