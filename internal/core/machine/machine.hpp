// Layer L0, Context: the environment variables that decide how this
// machine's programs proxy and trust, read as evidence and never as
// configuration.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::machine {

// A variable's value, or nothing when it is not set. An empty function means
// no way to read the environment was supplied.
using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
};

// The 25 names the layer reads, in the order it reports them.
const std::vector<std::string>& Variables();

// The names of Variables that carry a proxy address (HTTP_PROXY, http_proxy,
// ... no_proxy), in the same order.
const std::vector<std::string>& ProxyVariables();

// One finding per variable, each looked up once. The values are raw: the run
// masks them when it masks the report.
Result Read(const Lookup& lookup);

}  // namespace vantrel::core::machine
