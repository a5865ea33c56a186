#include "internal/adapter/dns/system.hpp"

#include <netdb.h>

#include "internal/adapter/dial/lookup_host.hpp"

namespace vantrel::adapter::dns {

core::report::NoAnswer systemNoAnswer(const base::Error& err) {
  using core::report::NoAnswer;
  if (!err) return {};
  if (const auto* failed = base::As<dial::LookupFailure>(err)) {
    if (failed->code == EAI_NONAME || failed->code == EAI_NODATA) return {};
  }
  if (base::Is(err, base::DeadlineExceeded)) return NoAnswer::Timeout;
  return NoAnswer::TransportError;
}

core::resolve::SystemLookup System() {
  return [](const base::Context& ctx, const std::string& name) {
    auto found = dial::LookupHost(ctx, name);
    core::resolve::SystemAnswer answer{.ViaPlatform = true};
    answer.NoAnswer = systemNoAnswer(found ? base::Error{} : found.error());
    if (found) {
      for (const base::IP& ip : *found) answer.Addresses.push_back(base::IPText(ip));
    }
    return answer;
  };
}

}  // namespace vantrel::adapter::dns
