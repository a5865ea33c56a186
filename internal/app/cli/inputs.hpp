// Each layer's input, filled from the live operations and the switches. An
// absent operation leaves its port empty, and the layer answers for it.
#pragma once

#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/front.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/base/url.hpp"

namespace vantrel::app::cli {

core::resolve::Input ResolutionInput(const Options& options, const base::URL& wire,
                                     const AllowedSet& allowed, const Environment& env,
                                     const Listing& listing);
core::proxy::Input ProxyInput(const Options& options, const base::URL& wire,
                              const AllowedSet& allowed, const Environment& env,
                              const Listing& listing);
core::tcp::Input ReachInput(const Options& options, const base::URL& wire,
                            const AllowedSet& allowed, const Environment& env);
core::handshake::Input HandshakeInput(const Options& options, const base::URL& wire,
                                      const AllowedSet& allowed, const Environment& env);
core::trust::Input TrustInput(const Options& options, const base::URL& wire,
                              const Environment& env);

}  // namespace vantrel::app::cli
