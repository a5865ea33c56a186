/*
 * Answers repeated names from memory and passes new ones to the resolver until the limit is
 * reached, noting failures and refusals for the caller to query.
 */
#include "internal/adapter/pac/bounded_lookups.hpp"

namespace vantrel::adapter::pac {

const base::Error errLookupsExhausted =
    base::Error::New("this evaluation has already asked about as many distinct names as it may");

base::Result<std::vector<std::string>> BoundedLookups::Lookup(std::string_view name) {
  if (auto it = seen_.find(name); it != seen_.end()) return it->second;
  // A negative limit counts as zero. Names already seen were answered above, even at the limit; a
  // refused name is not remembered.
  if (seen_.size() >= static_cast<std::size_t>(std::max(max_, 0))) {
    exhausted_ = true;
    return base::Fail(errLookupsExhausted);
  }
  base::Result<std::vector<std::string>> answer = resolve_(name);
  if (!answer) failed_ = true;
  seen_.emplace(std::string(name), answer);
  asked_.emplace_back(name);
  return answer;
}

std::shared_ptr<BoundedLookups> Bounded(const core::pac::Ports& ports, int max_lookups) {
  if (!ports.Resolve) return nullptr;
  return std::make_shared<BoundedLookups>(ports.Resolve, max_lookups);
}

}  // namespace vantrel::adapter::pac
