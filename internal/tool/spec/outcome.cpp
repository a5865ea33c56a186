#include "internal/tool/spec/outcome.hpp"

#include <algorithm>
#include <utility>

namespace vantrel::tool::spec {

bool BlockKind::Valid() const {
  const auto& kinds = BlockKinds();
  return std::find(kinds.begin(), kinds.end(), *this) != kinds.end();
}

const std::vector<BlockKind>& BlockKinds() {
  static const std::vector<BlockKind> all = {BlockKind::Fields, BlockKind::Code, BlockKind::Text};
  return all;
}

base::Error Refusal::Err() const { return base::Error::Typed(Reason, *this); }

std::vector<Check>& SortChecks(std::vector<Check>& checks, std::span<const std::string> order) {
  const auto& statuses = core::status::All();
  auto key = [&](const Check& c) {
    const auto s = std::find(statuses.begin(), statuses.end(), c.Status) - statuses.begin();
    const auto id = std::find(order.begin(), order.end(), c.ID) - order.begin();
    return std::pair(s, id);
  };
  std::stable_sort(checks.begin(), checks.end(),
                   [&](const Check& a, const Check& b) { return key(a) < key(b); });
  return checks;
}

}  // namespace vantrel::tool::spec
