/*
 * Runs the whole tool: read the input, judge it once, then derive checks, notes, data and view
 * from that one result. Unreadable input ends at the first step.
 */
#include "internal/tool/csr/csr.hpp"
#include "internal/tool/csr/judged.hpp"

namespace vantrel::tool::csr {

base::Result<spec::Outcome> Decode(std::string_view raw) {
  auto in = read(raw);
  if (!in) return base::Fail(in.error());
  const judged j = judge(std::move(*in));
  std::vector<spec::Check> sorted = checks(j);
  spec::SortChecks(sorted, checkOrder());
  return spec::Outcome{.Notes = notes(j), .Checks = std::move(sorted), .Data = data(j), .View = view(j)};
}

}  // namespace vantrel::tool::csr
