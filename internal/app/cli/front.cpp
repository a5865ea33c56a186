/*
 * Derives from the environment and the target URL what a run needs before its first layer starts.
 * AllowedTargets builds the allowed set, and the authorisers then add to that same set through a
 * shared pointer, so a place added by one is seen by each holder. An entry that cannot be spelled
 * as a place is skipped, and a refusal by the set is dropped without a message.
 */
#include "internal/app/cli/front.hpp"

#include <charconv>

#include "internal/adapter/dns/target.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/pac/fetch.hpp"
#include "internal/adapter/tcp/tcp.hpp"
#include "internal/base/ip.hpp"
#include "internal/core/redact/sensitive.hpp"

namespace vantrel::app::cli {

Listing Enumerate(const Environment& env) {
  if (!env.nameservers) {
    return {{},
            base::Error::New("this build has no way to enumerate the resolvers this machine uses")};
  }
  auto listing = env.nameservers();
  if (!listing) return {{}, listing.error()};
  return {*listing, {}};
}

base::Result<core::resolve::NameSources> NameSources(const Environment& env) {
  if (!env.sources) return core::resolve::NameSources{};
  auto sources = env.sources();
  // A missing file counts as success with default sources, just as an absent operation does; other
  // errors go on to the caller.
  if (!sources && adapter::file::IsNotExist(sources.error())) return core::resolve::NameSources{};
  return sources;
}

core::redact::Redaction RedactionFor(bool redactNames, const base::URL& wire,
                                     const base::URL& typed,
                                     const adapter::dns::Nameservers& listing) {
  std::vector<core::redact::Sensitive> names;
  names.push_back(core::redact::Host(wire.Hostname()));
  // The report may quote the host as typed as well as in its ASCII form;
  // both are one host with one pseudonym.
  if (typed.Hostname() != wire.Hostname()) {
    // Spelling refers to names.front(), so the wire host must be the first entry pushed.
    names.push_back(core::redact::Spelling(names.front(), typed.Hostname()));
  }
  for (const std::string& resolver : listing.Known) {
    names.push_back(core::redact::Resolver(resolver));
  }
  return core::redact::New(
      redactNames ? core::redact::Mode::kNames : core::redact::Mode::kCredentials,
      std::move(names));
}

AllowedSet AllowedTargets(const base::URL& wire, std::string_view pacURL,
                          const adapter::dns::Nameservers& listing) {
  auto allowed = std::make_shared<core::allowed::Targets>(core::allowed::New());
  // A colon with no port after it writes no port.
  std::string_view place = wire.host;
  // Only the last colon goes: "[2001:db8::1]:" becomes "[2001:db8::1]", while a bracketed host
  // with no port ends in "]" and stays whole.
  if (place.ends_with(':')) place.remove_suffix(1);
  (void)allowed->Allow(place, core::allowed::Reason::Target);
  // A resolver is allowed as the exchange spells it and as the machine
  // wrote it, so a check against either form finds it.
  for (const std::string& resolver : listing.Known) {
    auto target = adapter::dns::Target(resolver);
    // A resolver with no target form is left out in both spellings.
    if (!target) continue;
    (void)allowed->Allow(*target, core::allowed::Reason::Resolver);
    (void)allowed->Allow(adapter::dns::RawTarget(resolver), core::allowed::Reason::Resolver);
  }
  if (!pacURL.empty()) ScriptAuthoriser(allowed)({std::string(pacURL)});
  // The test is on Known, not ToAsk: a single known resolver keeps the fallbacks out, even if the
  // loop above skipped it.
  if (listing.Known.empty()) {
    for (const std::string& fallback : adapter::dns::PlatformFallbackResolvers()) {
      (void)allowed->Allow(fallback, core::allowed::Reason::Resolver);
    }
  }
  return allowed;
}

run::Authoriser AddressAuthoriser(const base::URL& wire, AllowedSet allowed) {
  // The same writer as the connections' own, so the guard compares
  // byte-identical places.
  return [allowed, port = PortOf(wire)](const std::vector<std::string>& addresses) {
    for (const std::string& address : addresses) {
      auto place = adapter::tcp::Target(address, port);
      if (!place) continue;
      (void)allowed->Allow(*place, core::allowed::Reason::ResolvedAddress);
    }
  };
}

run::Authoriser ScriptAuthoriser(AllowedSet allowed) {
  return [allowed](const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
      auto place = adapter::pac::Target(url);
      if (!place) continue;
      (void)allowed->Allow(*place, core::allowed::Reason::PACFile);
    }
  };
}

run::Authoriser ProxyAuthoriser(AllowedSet allowed) {
  return [allowed](const std::vector<std::string>& endpoints) {
    // Endpoints go in as given, with no step here that spells or checks them first.
    for (const std::string& endpoint : endpoints) {
      (void)allowed->Allow(endpoint, core::allowed::Reason::Proxy);
    }
  };
}

int PortOf(const base::URL& url) {
  std::string port = url.Port();
  int value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The whole text must be a number that fits an int; "80x" or an empty port falls through to the
  // scheme's default.
  if (!port.empty() && ec == std::errc() && end == port.data() + port.size()) return value;
  return url.scheme == "http" ? 80 : 443;
}

bool Addressed(const base::URL& url) { return base::ParseIP(url.Hostname()).has_value(); }

}  // namespace vantrel::app::cli
