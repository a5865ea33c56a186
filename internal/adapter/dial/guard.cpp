/*
 * Decides whether an address may be connected to and wraps a dialler in that decision. The set is
 * shared, not copied, so each call judges by its present content, and a refusal carries a typed
 * payload that callers can tell from a network error.
 */
#include "internal/adapter/dial/guard.hpp"

#include <utility>

namespace vantrel::adapter::dial {

base::Error Refused(std::string_view address) {
  return base::Error::Typed(
      fmt::format("connecting to {} was refused: it is not one of the places this run derived from the "
                  "target, the addresses it resolved to, this machine's resolvers, the proxy, or the PAC file",
                  address),
      Refusal{std::string(address)});
}

MayReach Permission(std::shared_ptr<const core::allowed::Targets> set, Record record) {
  return [set = std::move(set), record = std::move(record)](std::string_view address) -> base::Error {
    // A null set short-circuits to not permitted, so the recorder still hears of the refusal.
    const bool permitted = set && set->Permits(address).permitted;
    if (record) record(address, permitted);
    if (permitted) return {};
    return Refused(address);
  };
}

Dialer Guarded(Dialer inner, std::shared_ptr<const core::allowed::Targets> set, Record record) {
  return [inner = std::move(inner), may_reach = Permission(std::move(set), std::move(record))](
             const base::Context& ctx, std::string_view address) -> base::Result<std::unique_ptr<Stream>> {
    if (base::Error refused = may_reach(address)) return base::Fail(refused);
    // Checked after permission, so an outside address gets a Refusal even when there is no
    // dialler.
    if (!inner) return base::Fail(base::Errorf("no dialler was supplied, so {} could not be reached", address));
    return inner(ctx, address);
  };
}

}  // namespace vantrel::adapter::dial
