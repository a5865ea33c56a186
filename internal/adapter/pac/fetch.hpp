// Where a PAC script comes from and how it is fetched: one GET over the
// connection guard, without proxy, credentials or redirects, the body read
// to one byte past the limit so the evaluator can tell an oversized script.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/pac/sandbox.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/core/proxy/proxy.hpp"

namespace vantrel::adapter::pac {

// "vantrel fetches an automatic configuration script over http or https and over nothing else"
extern const base::Error ErrSchemeRefused;
// "the server answered with a redirect, and vantrel does not follow one to fetch an automatic configuration script"
extern const base::Error ErrRedirectRefused;

// The place a script URL is fetched from, "host:port" ("[v6]:port"), the
// port the scheme's own when none is written; or why it cannot be fetched.
base::Result<std::string> Target(std::string_view rawURL);

// Gives the script text at a URL, or a sentence.
using Fetcher = std::function<base::Result<std::string>(const base::Context& ctx, const std::string& url)>;

// Each fetch asks `mayReach` before it connects; at most limit + 1 bytes of
// body are read.
Fetcher Fetch(dial::MayReach mayReach, std::size_t limit);

// The layer's Evaluate: fetch, then evaluate for the target.
core::proxy::Evaluate Resolver(Fetcher fetch, std::shared_ptr<const Evaluator> evaluator,
                               std::string targetURL, std::string targetHost);

}  // namespace vantrel::adapter::pac
