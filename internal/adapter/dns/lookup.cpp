/*
 * Builds a function that asks resolvers for a host's addresses, one question at a time. For each
 * resolver it goes through the record types, draws an identifier, writes the query and hands it to
 * ask, which sends it, parses the reply and turns down a truncated one. The first non-empty list
 * ends the lookup. Until then a failure replaces the error kept from the one before, and an empty
 * but readable reply sets a flag, which decides at the end between an empty list and an error.
 */
#include "internal/adapter/dns/lookup.hpp"

#include "internal/base/context.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"

namespace vantrel::adapter::dns {
namespace {

// One question to one resolver: its addresses, or why it gave none usable.
base::Result<std::vector<std::string>> ask(const base::Context& ctx, const core::resolve::Exchange& exchange,
                                           const std::string& resolver, std::uint16_t id,
                                           const std::vector<std::uint8_t>& query, const std::string& host,
                                           core::dnsmsg::Type type) {
  auto reply = exchange(ctx, resolver, query);
  if (!reply) return base::Fail(reply.error());
  auto msg = core::dnsmsg::Parse(*reply, id, host, type);
  if (!msg) return base::Fail(msg.error());
  if (msg->Truncated) {
    return base::Fail(base::Errorf("resolver {} truncated its answer about {}, so what arrived is not the whole list",
                                   resolver, base::Quote(host)));
  }
  return std::move(msg->Addresses);
}

}  // namespace

HostLookup Lookup(core::resolve::Exchange exchange, std::vector<std::string> resolvers,
                  std::function<std::optional<std::uint16_t>()> queryID, base::Duration budget) {
  // The captures are copies, so the returned function does not depend on the arguments staying
  // alive.
  return [=](const std::string& host) -> base::Result<std::vector<std::string>> {
    if (!exchange || !queryID) return base::Fail(base::Error::New("this build has no way to ask a resolver anything"));
    if (resolvers.empty()) return base::Fail(base::Error::New("this machine lists no resolver to ask"));
    // Made once, outside both loops: time one resolver uses up is gone for those after it.
    base::CancelScope scope = base::WithTimeout(base::Context::Background(), budget);
    bool answered = false;
    base::Error last;
    for (const std::string& resolver : resolvers) {
      for (core::dnsmsg::Type type : core::dnsmsg::AllTypes()) {
        const std::optional<std::uint16_t> drawn = queryID();
        if (!drawn) {
          last = base::Error::New("no unpredictable query identifier could be drawn, so nothing was sent");
          continue;
        }
        const std::uint16_t id = *drawn;
        auto query = core::dnsmsg::Query(id, host, type);
        // Ends the whole lookup, not just this question, since another resolver would be asked
        // about the same host.
        if (!query) return std::vector<std::string>{};
        auto addresses = ask(scope.ctx(), exchange, resolver, id, *query, host, type);
        if (!addresses) {
          last = addresses.error();
        } else if (!addresses->empty()) {
          return addresses;
        } else {
          answered = true;
        }
      }
    }
    // One readable empty reply outweighs any number of failures, before or after it.
    if (answered) return std::vector<std::string>{};
    return base::Fail(base::Wrapf(last, "no resolver on this machine gave a usable answer about {}: {}",
                                  base::Quote(host), last));
  };
}

}  // namespace vantrel::adapter::dns
