// Asks a proxy whether it wants credentials before it passes a request: one
// CONNECT or HEAD on a connection of its own, of whose answer only the
// status and the offered schemes are kept. Never sends a credential.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/dial/guard.hpp"
#include "internal/base/duration.hpp"
#include "internal/core/proxy/proxy.hpp"

namespace vantrel::adapter::proxyauth {

// `mayReach` guards every proxy (absent: none is asked); `perProxy` bounds
// one whole question, and the context's deadline bounds it further.
core::proxy::ChallengeAsk Ask(dial::MayReach mayReach, base::Duration perProxy);

// The request, byte for byte, naming `authority` twice.
std::string requestLine(const core::proxy::Query& query, std::string_view authority);

// The scheme and realm of every challenge in Proxy-Authenticate values, in
// order; the realm is empty when the challenge's own piece names none.
std::vector<core::report::ProxyAuthScheme> schemesOf(const std::vector<std::string>& lines);

}  // namespace vantrel::adapter::proxyauth
