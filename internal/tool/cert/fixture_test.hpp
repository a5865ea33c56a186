// The chains of tests/e2e/lib/cert_chains.sh, made once per test run with the
// openssl command line.
#pragma once

#include <string>
#include <vector>

#include "internal/base/instant.hpp"
#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::cert::testing {

using certfacts::testing::Made;

const Made& Chains();

// The made certificates of `names`, as DER objects of one input in that
// order; "-" stands for an x5c element that is not base64.
input InputOf(const std::vector<std::string>& names, std::string form = "pem");

// An instant from RFC 3339 text.
base::Instant At(const std::string& text);

// 2026-06-01, when every made certificate but three is valid.
extern const base::Instant kMidway;

}  // namespace vantrel::tool::cert::testing
