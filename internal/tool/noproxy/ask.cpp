/*
 * Runs the whole tool: reads the list, then the address, asks every NO_PROXY rule about them, and
 * builds the check, the record and the page from the same collected answers. The first failure
 * ends the run, so no partial outcome is returned.
 */
#include <fmt/format.h>

#include "internal/tool/noproxy/asked.hpp"
#include "internal/tool/noproxy/noproxy.hpp"

namespace vantrel::tool::noproxy {

base::Result<spec::Outcome> Ask(std::string_view list, std::string_view address) {
  auto read = ReadList(list);
  if (!read) return base::Fail(read.error());
  auto addr = ReadAddress(address);
  if (!addr) return base::Fail(addr.error());
  Asked asked{.address = std::move(*addr)};
  for (const core::proxy::Rule& rule : core::proxy::NoProxyRules()) {
    auto decision = core::proxy::Decide(rule, read->text, asked.address.target);
    if (!decision) {
      return base::Fail(base::Wrapf(decision.error(), "the reading {} did not answer: {}",
                                    rule.String(), decision.error().Message()));
    }
    // Answers keep the order of NoProxyRules, which the record relies on.
    asked.answers.push_back({rule, *decision});
  }
  spec::Outcome out;
  out.Notes = std::move(read->notes);
  // Notes about the list come before notes about the address.
  out.Notes.insert(out.Notes.end(), asked.address.notes.begin(), asked.address.notes.end());
  out.Checks = {Agreement(asked)};
  out.Data = DataOf(asked);
  out.View = ViewOf(asked);
  return out;
}

}  // namespace vantrel::tool::noproxy
