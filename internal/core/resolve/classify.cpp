/*
 * Merges the addresses of all findings into one list and names how the direct and the system lists
 * relate, working on sets so that order and duplicates do not matter.
 */
#include <algorithm>
#include <set>

#include "internal/core/resolve/walk.hpp"

namespace vantrel::core::resolve {

// The set only detects repeats; the vector keeps first-seen order, so direct addresses come before
// those only the system found.
std::vector<std::string> UnionOf(const std::vector<report::Finding>& findings) {
  std::vector<std::string> all;
  std::set<std::string> seen;
  for (const report::Finding& f : findings) {
    for (const std::string& address : report::Listed(f.NameResolution->Addresses)) {
      if (seen.insert(address).second) all.push_back(address);
    }
  }
  return all;
}

report::Divergence Classify(const std::vector<std::string>& direct, const std::vector<std::string>& system,
                            bool directSaidSo, bool systemAnswered) {
  using report::Divergence;
  const std::set<std::string> d(direct.begin(), direct.end());
  const std::set<std::string> s(system.begin(), system.end());
  if (d.empty() && s.empty()) {
    // One view saying there is no address is enough for AgreeNone.
    return directSaidSo || systemAnswered ? Divergence::AgreeNone : Divergence::NeitherAnswered;
  }
  if (d.empty() || s.empty()) return Divergence::OneSided;
  const bool onlyDirect = std::ranges::any_of(d, [&](const std::string& a) { return !s.contains(a); });
  const bool onlySystem = std::ranges::any_of(s, [&](const std::string& a) { return !d.contains(a); });
  if (!onlyDirect && !onlySystem) return Divergence::Agree;
  const bool shared = std::ranges::any_of(d, [&](const std::string& a) { return s.contains(a); });
  if (!shared) return Divergence::Disjoint;
  if (onlyDirect && onlySystem) return Divergence::Overlap;
  // One side has extras here, but the value does not say which: {1, 2} against {1} and the reverse
  // both end up here.
  return Divergence::Superset;
}

}  // namespace vantrel::core::resolve
