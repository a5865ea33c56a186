// A resolver turned into the place a query goes to, as the allowed set and
// the connection guard spell it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::adapter::dns {

inline constexpr std::string_view kDNSPort = "53";

// The address in canonical form with port 53, bracketed when IPv6 (its zone
// inside the brackets); an error when the text is not an IP address.
base::Result<std::string> Target(std::string_view resolver);

// The text as written with port 53, bracketed when it holds a colon; the
// allowed set holds this form too, so a resolver is found however it is
// spelled.
std::string RawTarget(std::string_view resolver);

// The places allowed when this machine names no resolver: the loopback
// addresses a resolver library falls back to.
std::vector<std::string> PlatformFallbackResolvers();

}  // namespace vantrel::adapter::dns
