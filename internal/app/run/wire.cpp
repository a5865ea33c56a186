/*
 * Builds the table of layer callables and carries results from one to the next. The rows of one
 * table share a single Slots: L1 fills the addresses and system view that L3 reads, L3 the
 * connected addresses that L4 reads, and L4 the chain facts that L5 reads. The readers run when a
 * layer asks, not when the table is built, so the rows must be called in layer order. An answer
 * that breaks the contract fills no slot.
 */
#include "internal/app/run/wire.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "internal/app/run/contract.hpp"

namespace vantrel::app::run {

namespace {

namespace core = vantrel::core;
using core::layer::ID;

// What one layer hands on to the later ones. Each value stays absent (false,
// 0) until its layer answers cleanly, so a later layer can tell "nothing was
// established" from "there is none".
struct Slots {
  core::report::OptionalList<std::string> addresses;
  std::optional<core::resolve::SystemView> system;  // what programs resolve the name to
  core::report::OptionalList<std::string> connected;
  std::optional<core::trust::Chain> presented;
  bool chainWhole = false;
  std::optional<core::report::Certificate> leaf;
  int otherChains = 0;
};

// The same check resultOf makes, so an answer whose row is degraded hands nothing on either.
bool clean(const Answer& a) { return contractBreach(a).empty(); }

Layer resolutionRow(const Wiring& w, const Entries& e, std::shared_ptr<Slots> slots) {
  return [in = w.Resolution, ask = e.Resolution, authorise = w.Authorise,
          slots](const base::Context& ctx) {
    core::resolve::Result r = ask(ctx, in);
    Answer a = answerOf(r);
    if (!clean(a)) return a;
    slots->addresses = r.Addresses;
    slots->system = r.System;
    // An absent list is authorised as an empty one, while the slot keeps the difference.
    if (authorise) authorise(r.Addresses.value_or(std::vector<std::string>{}));
    return a;
  };
}

// Read, authorise the scripts, Ask; only an answer that keeps its contract
// has its proxies authorised and challenged.
Layer proxyRow(const Wiring& w, const Entries& e) {
  return [in = w.Proxy, e, scripts = w.AuthoriseScripts,
          proxies = w.AuthoriseProxies](const base::Context& ctx) {
    core::proxy::Reading reading = e.ProxyRead(ctx, in);
    // Has to run before Ask, so that the scripts are authorised in time and because the reading is
    // moved away on the next line.
    if (scripts) scripts(reading.Scripts);
    core::proxy::Result asked = e.ProxyAsk(ctx, in, std::move(reading));
    // A broken answer goes back unchanged; resultOf is what turns it into a degraded row.
    if (Answer a = answerOf(asked); !clean(a)) return a;
    if (proxies) proxies(asked.Dialable());
    return answerOf(e.ProxyChallenge(ctx, in, std::move(asked)));
  };
}

Layer reachRow(const Wiring& w, const Entries& e, std::shared_ptr<Slots> slots) {
  core::tcp::Input in = w.Reach;
  // The reader copies the slot at the moment it is called; the captured pointer keeps the slots
  // alive as long as the row exists.
  in.Addresses = [slots] { return slots->addresses; };
  in.System = [slots] { return slots->system; };
  return [in = std::move(in), ask = e.Reach, slots](const base::Context& ctx) {
    core::tcp::Result r = ask(ctx, in);
    Answer a = answerOf(r);
    if (clean(a)) slots->connected = std::move(r.Connected);
    return a;
  };
}

Layer handshakeRow(const Wiring& w, const Entries& e, std::shared_ptr<Slots> slots) {
  core::handshake::Input in = w.Handshake;
  // Reads what L3 connected to, not what L1 resolved: with two addresses resolved and one
  // connected, L4 gets the one.
  in.Addresses = [slots] { return slots->connected; };
  return [in = std::move(in), ask = e.Handshake, slots](const base::Context& ctx) {
    core::handshake::Result r = ask(ctx, in);
    Answer a = answerOf(r);
    if (clean(a)) {
      // These moves empty r, so the answer has to be built from it first.
      slots->presented = std::move(r.Presented);
      slots->chainWhole = r.ChainWhole;
      slots->leaf = std::move(r.Leaf);
      slots->otherChains = r.OtherChains;
    }
    return a;
  };
}

Layer trustRow(const Wiring& w, const Entries& e, std::shared_ptr<Slots> slots) {
  core::trust::Input in = w.Trust;
  in.PresentedChain = [slots] { return slots->presented; };
  in.ChainComplete = [slots] { return slots->chainWhole; };
  in.PresentedLeaf = [slots] { return slots->leaf; };
  in.OtherChains = [slots] { return slots->otherChains; };
  return [in = std::move(in), ask = e.Trust](const base::Context& ctx) { return answerOf(ask(ctx, in)); };
}

}  // namespace

Layer NotImplemented() {
  return [](const base::Context&) {
    return Answer{core::status::Status::Unknown, core::status::Reason::ProbeError, "not implemented",
                  std::nullopt};
  };
}

Layers Wire(Wiring wiring, Entries entries) {
  Layers table;
  // Every declared layer starts with the stub, so an ID given no row of its own below is still
  // callable.
  for (const ID& id : core::layer::All()) table[id] = NotImplemented();
  auto slots = std::make_shared<Slots>();
  // L0 takes no context, so no deadline ever cuts it.
  table[ID::L0] = [lookup = wiring.Environment, read = entries.Context](const base::Context&) {
    return answerOf(read(lookup));
  };
  table[ID::L1] = resolutionRow(wiring, entries, slots);
  table[ID::L2] = proxyRow(wiring, entries);
  table[ID::L3] = reachRow(wiring, entries, slots);
  table[ID::L4] = handshakeRow(wiring, entries, slots);
  table[ID::L5] = trustRow(wiring, entries, slots);
  return table;
}

}  // namespace vantrel::app::run
