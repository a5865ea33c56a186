/*
 * Asks the GNOME, /etc/environment and systemd places in that order and gathers their lenses,
 * leaving out places that return nothing.
 */
#include "internal/adapter/proxyconf/places.hpp"

namespace vantrel::adapter::proxyconf {

std::vector<core::proxy::Lens> Read(const base::Context& ctx, const Ports& ports) {
  std::vector<core::proxy::Lens> lenses;
  for (std::optional<core::proxy::Lens> lens : {gnomePlace(ctx, ports), etcEnvironmentPlace(ports), systemdPlace(ports)}) {
    if (lens) lenses.push_back(std::move(*lens));
  }
  return lenses;
}

}  // namespace vantrel::adapter::proxyconf
