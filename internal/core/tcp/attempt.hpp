// One connection attempt of layer L3 and the sentences of its grade.
#pragma once

#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/tcp/tcp.hpp"

namespace vantrel::core::tcp {

// Tries one address within the layer's time and describes the outcome.
report::Finding TryOne(const base::Context& ctx, const Input& in, const std::string& address);

// ", across %d IPv4 and %d IPv6" when both families are present, else empty.
std::string FamilyNote(const std::vector<std::string>& addresses);

// Why no address connected when some were never tried.
std::string NotFinishedDetail(int skipped, int refused, int all);

}  // namespace vantrel::core::tcp
