// What a diagnosis derives from its target before any layer runs: the
// resolver listing, the redaction, the allowed set and how the set grows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/dns/nameservers.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/app/run/wire.hpp"
#include "internal/base/url.hpp"
#include "internal/core/redact/redaction.hpp"

namespace vantrel::app::cli {

struct Listing {
  adapter::dns::Nameservers nameservers;
  base::Error err;  // handed to L1; it ends nothing
};

// The machine's resolvers, or an empty listing and why there is none.
Listing Enumerate(const Environment& env);

// The order of name sources; a platform without that file has none.
base::Result<core::resolve::NameSources> NameSources(const Environment& env);

// The target's host (in both spellings when it is international) and the
// known resolvers as whole words; names are masked only when asked.
core::redact::Redaction RedactionFor(bool redactNames, const base::URL& wire,
                                     const base::URL& typed,
                                     const adapter::dns::Nameservers& listing);

// The places the run may reach before any layer has discovered more: the
// target, the machine's resolvers (the loopback fallbacks when it knows
// none) and the place of the --pac-url script when one was given.
AllowedSet AllowedTargets(const base::URL& wire, std::string_view pacURL,
                          const adapter::dns::Nameservers& listing);

// Each adds what a layer discovered, as the guard spells it; a place the
// set refuses is simply not allowed.
run::Authoriser AddressAuthoriser(const base::URL& wire, AllowedSet allowed);
run::Authoriser ScriptAuthoriser(AllowedSet allowed);
run::Authoriser ProxyAuthoriser(AllowedSet allowed);

// The written port, else 80 for http and 443 for any other scheme.
int PortOf(const base::URL& url);
// Whether the host is an IP address.
bool Addressed(const base::URL& url);

}  // namespace vantrel::app::cli
