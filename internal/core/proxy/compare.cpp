#include <algorithm>
#include <set>

#include "internal/core/proxy/bypass.hpp"
#include "internal/core/proxy/lens.hpp"

namespace vantrel::core::proxy {
namespace {

// The same servers in any order, or addresses differing only in case, give
// the same fingerprint; another protocol or scheme does not.
std::string fingerprint(const std::vector<Server>& servers) {
  std::vector<std::string> texts;
  for (const Server& s : servers) texts.push_back(lower(s.Protocol + "=" + s.Scheme + "://" + s.Address));
  std::ranges::sort(texts);
  std::string out;
  for (const std::string& t : texts) out += t + ";";
  return out;
}

}  // namespace

std::pair<Divergence, bool> Compare(const std::vector<Lens>& lenses) {
  std::size_t read = 0, silent = 0;
  std::set<std::string> fingerprints;
  for (const Lens& lens : lenses) {
    if (!lens.Read) continue;
    ++read;
    if (lens.NamesAProxy()) {
      fingerprints.insert(fingerprint(*lens.Servers));
    } else {
      ++silent;
    }
  }
  if (read < 2) return {Divergence::Unreadable, false};
  if (fingerprints.empty()) return {Divergence::AgreeDirect, true};
  if (silent > 0) return {Divergence::OneSided, true};
  return {fingerprints.size() < 2 ? Divergence::Agree : Divergence::Conflicting, true};
}

}  // namespace vantrel::core::proxy
