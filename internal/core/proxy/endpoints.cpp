/*
 * Turns the proxies that settings places and scripts choose for one target into a merged list of
 * endpoints to ask. Each readable lens and each settled script yields at most one candidate,
 * lenses first, and that order carries through to the result. Every candidate is then given an
 * address to dial, or a reason why it cannot be asked, and candidates with the same address fold
 * into one endpoint. An endpoint that cannot be asked stays in the list with its Skip text filled
 * in, so it is reported and not lost.
 */
#include <algorithm>
#include <map>

#include "internal/base/ip.hpp"
#include "internal/core/proxy/bypass.hpp"
#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy {
namespace {

const std::map<std::string, std::string, std::less<>>& defaultProxyPorts() {
  static const std::map<std::string, std::string, std::less<>> ports{{"http", "80"}, {"https", "443"}};
  return ports;
}

std::string defaultPort(std::string_view scheme) {
  const auto it = defaultProxyPorts().find(lower(scheme));
  return it == defaultProxyPorts().end() ? "" : it->second;
}

// Empty when the host is missing or no port is known; endpointsOf turns that into a Skip reason.
// An explicit port wins over the scheme's default, so https without a port gives 443, while ftp
// without one gives an empty result.
std::string authorityOf(const Target& t) {
  const std::string_view host = unwrap(t.Host);
  const std::string port = t.Port.empty() ? defaultPort(t.Scheme) : t.Port;
  if (host.empty() || port.empty()) return "";
  return base::JoinHostPort(host, port);
}

// One proxy some place or script chose, before it is merged with the others.
struct candidate {
  std::string written;  // the address as written
  std::string scheme;   // how to talk to it, lower case; empty when unsaid
  // The lens's stack name, or "pac" for a script; it ends up in NamedBy.
  std::string namer;
  bool carried = false;
  // Why this proxy cannot be asked; empty when it can.
  std::string refusal;
};

// Expects a lower-case scheme, so callers fold it first. The prefix test catches socks4 and socks5
// as well as plain socks.
std::string refusedScheme(std::string_view scheme) {
  if (scheme.starts_with("socks")) {
    return "this entry names a SOCKS proxy, and vantrel asks this question over HTTP, which a SOCKS proxy does not "
           "answer";
  }
  if (scheme == "https") {
    return "this entry names a proxy reached over TLS, and vantrel asks this question in plain HTTP, which such a "
           "proxy does not answer";
  }
  return "";
}

std::string refusedDirective(std::string_view kind) {
  if (kind.starts_with("socks")) {
    return "this script chose a SOCKS proxy, and vantrel asks this question over HTTP, which a SOCKS proxy does not "
           "answer";
  }
  if (kind == "https") {
    return "this script chose a proxy reached over TLS, and vantrel asks this question in plain HTTP, which such a "
           "proxy does not answer";
  }
  return "";
}

// The address to dial, and why it cannot be worked out when it cannot.
std::pair<std::string, std::string> dialableAddress(const candidate& c) {
  const wininetEntry e = splitWinINETEntry(c.written);
  if (!e.port.empty()) return {c.written, ""};
  // An empty scheme has no default port and falls through to the explanation below. With scheme
  // http, a bare proxy1 is joined with port 80.
  if (const std::string port = defaultPort(c.scheme); !port.empty()) {
    return {base::JoinHostPort(unwrap(e.pattern), port), ""};
  }
  return {c.written,
          "this entry names no port and no scheme that implies one, and runtimes do not agree on what a bare proxy "
          "name means - so vantrel did not guess a port for it"};
}

std::vector<candidate> candidatesOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts,
                                    const Target& t) {
  std::vector<candidate> out;
  for (const Lens& lens : lenses) {
    if (!lens.Read) continue;
    const std::optional<Server> server = ServerFor(lens.Servers.value_or(std::vector<Server>{}), t.Scheme);
    if (!server) continue;
    // A lens is dropped only when its rules were worked out and bypass this target everywhere. If
    // no rules come back, the proxy is kept.
    const auto rows = bypassRulesOf(lens, t);
    if (rows && bypassedEverywhere(*rows)) continue;
    out.push_back({server->Address, server->Scheme, lens.Stack.String(), server->CarriedCredentials,
                   refusedScheme(lower(server->Scheme))});
  }
  for (const script& s : scripts) {
    if (!settled(s)) continue;
    // The dereference depends on a settled script having a usable entry, so the check above must
    // come first.
    const pac::Directive d = *firstUsable(s);
    // An entry such as DIRECT names no endpoint, so there is nothing to ask.
    if (d.Endpoint.empty()) continue;
    const std::string scheme = d.Kind == "HTTP" || d.Kind == "PROXY" ? "http" : d.Kind == "HTTPS" ? "https" : "";
    out.push_back({d.Endpoint, scheme, "pac", false, refusedDirective(lower(d.Kind))});
  }
  return out;
}

}  // namespace

std::vector<Endpoint> endpointsOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts,
                                  const Target& t) {
  const Query query = lower(t.Scheme) == "https" ? Query::Connect : Query::AbsoluteForm;
  const std::string authority = authorityOf(t);
  std::vector<Endpoint> endpoints;
  for (const candidate& c : candidatesOf(lenses, scripts, t)) {
    const auto [dialable, reason] = dialableAddress(c);
    // A refused entry is never dialled, so it is listed as written, without a filled-in port. For
    // the others the completed address is the key, which lets a bare http entry merge with one
    // that spells out port 80.
    const std::string key = c.refusal.empty() ? dialable : c.written;
    const auto existing = std::ranges::find(endpoints, key, &Endpoint::Address);
    if (existing != endpoints.end()) {
      existing->NamedBy.push_back(c.namer);
      // Once one of the merged entries carried credentials, the endpoint keeps saying so.
      existing->CarriedCredentials = existing->CarriedCredentials || c.carried;
      continue;
    }
    // A refusal outranks an address problem, and a missing authority is reported only when neither
    // applies.
    std::string skip = !c.refusal.empty() ? c.refusal : reason;
    if (skip.empty() && authority.empty()) {
      skip = "vantrel could not work out which host and port to ask this proxy about, which is a gap here rather "
             "than anything about this machine";
    }
    endpoints.push_back(Endpoint{.Address = key,
                                 .Query = query,
                                 .Authority = authority,
                                 .NamedBy = {c.namer},
                                 .CarriedCredentials = c.carried,
                                 .Skip = std::move(skip)});
  }
  return endpoints;
}

}  // namespace vantrel::core::proxy
