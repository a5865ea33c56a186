// A small lookup over this program's own queries, for the functions a PAC
// script may call: every resolver in turn, A then AAAA, under one deadline
// for the whole lookup, so a silent resolver cannot hold a script up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::adapter::dns {

// The addresses of a host; an empty list (no error) when a resolver said
// there are none or the host cannot be written as a query.
using HostLookup = std::function<base::Result<std::vector<std::string>>(const std::string& host)>;

HostLookup Lookup(core::resolve::Exchange exchange, std::vector<std::string> resolvers,
                  std::function<std::optional<std::uint16_t>()> queryID, base::Duration budget);

}  // namespace vantrel::adapter::dns
