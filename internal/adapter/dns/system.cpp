/*
 * Asks the platform's resolver for a name and turns the outcome into a SystemAnswer. The function
 * System returns does the lookup, has systemNoAnswer sort its error, writes the addresses as text
 * and lets HostsFileBehind decide whether the hosts file accounts for them.
 */
#include "internal/adapter/dns/system.hpp"

#include <netdb.h>

#include <algorithm>

#include "internal/adapter/dial/lookup_host.hpp"
#include "internal/adapter/dns/hosts.hpp"

namespace vantrel::adapter::dns {

namespace {

// The hosts file when it gives the name every one of `addresses`; an
// unreadable file says nothing.
std::string HostsFileBehind(const file::Source& open, const std::string& name,
                            const std::vector<std::string>& addresses) {
  // all_of holds for an empty list, so without this check a lookup that found nothing would be
  // credited to the file.
  if (addresses.empty() || !open) return {};
  auto text = file::ReadFrom(open, std::string(kHostsFile));
  if (!text) return {};
  const std::vector<std::string> listed = HostsAddresses(*text, name);
  // Addresses are compared as text, which works because both sides are in canonical form. One
  // address the file lacks is enough for an empty result.
  const bool all = std::ranges::all_of(
      addresses, [&](const std::string& a) { return std::ranges::find(listed, a) != listed.end(); });
  return all ? std::string(kHostsFile) : std::string();
}

}  // namespace

core::report::NoAnswer systemNoAnswer(const base::Error& err) {
  using core::report::NoAnswer;
  if (!err) return {};
  if (const auto* failed = base::As<dial::LookupFailure>(err)) {
    if (failed->code == EAI_NONAME || failed->code == EAI_NODATA) return {};
  }
  if (base::Is(err, base::DeadlineExceeded)) return NoAnswer::Timeout;
  return NoAnswer::TransportError;
}

core::resolve::SystemLookup System(file::Source open) {
  return [open = std::move(open)](const base::Context& ctx, const std::string& name) {
    auto found = dial::LookupHost(ctx, name);
    core::resolve::SystemAnswer answer{.ViaPlatform = true};
    answer.NoAnswer = systemNoAnswer(found ? base::Error{} : found.error());
    if (found) {
      for (const base::IP& ip : *found) answer.Addresses.push_back(base::IPText(ip));
    }
    answer.From = HostsFileBehind(open, name, answer.Addresses);
    return answer;
  };
}

}  // namespace vantrel::adapter::dns
