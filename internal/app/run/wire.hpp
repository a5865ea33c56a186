// The layer table: every layer's input, wired so that what one layer
// establishes reaches the later ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "internal/app/run/answer.hpp"
#include "internal/core/handshake/handshake.hpp"
#include "internal/core/machine/machine.hpp"
#include "internal/core/proxy/proxy.hpp"
#include "internal/core/resolve/resolve.hpp"
#include "internal/core/tcp/tcp.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::app::run {

// Adds what a layer discovered to the places the run may connect to.
using Authoriser = std::function<void(const std::vector<std::string>& places)>;

struct Wiring {
  core::machine::Lookup Environment{};  // may be absent
  core::resolve::Input Resolution{};
  core::proxy::Input Proxy{};
  core::tcp::Input Reach{};            // Addresses and System are replaced by Wire
  core::handshake::Input Handshake{};  // Addresses is replaced by Wire
  core::trust::Input Trust{};          // the four chain readers are replaced by Wire
  Authoriser Authorise{};              // L1's addresses; may be absent
  Authoriser AuthoriseScripts{};       // the scripts L2 will fetch; may be absent
  Authoriser AuthoriseProxies{};       // the proxies L2 will ask; may be absent
};

// The layers' entry operations. The defaults are the layers themselves;
// tests hand in others to see what a layer is given.
struct Entries {
  std::function<core::machine::Result(const core::machine::Lookup&)> Context = core::machine::Read;
  std::function<core::resolve::Result(const base::Context&, const core::resolve::Input&)>
      Resolution = core::resolve::Ask;
  std::function<core::proxy::Reading(const base::Context&, const core::proxy::Input&)> ProxyRead =
      core::proxy::Read;
  std::function<core::proxy::Result(const base::Context&, const core::proxy::Input&,
                                    core::proxy::Reading)>
      ProxyAsk = core::proxy::Ask;
  std::function<core::proxy::Result(const base::Context&, const core::proxy::Input&,
                                    core::proxy::Result)>
      ProxyChallenge = core::proxy::Challenge;
  std::function<core::tcp::Result(const base::Context&, const core::tcp::Input&)> Reach =
      core::tcp::Ask;
  std::function<core::handshake::Result(const base::Context&, const core::handshake::Input&)>
      Handshake = core::handshake::Ask;
  std::function<core::trust::Result(const base::Context&, const core::trust::Input&)> Trust =
      core::trust::Ask;
};

// UNKNOWN, probe_error, "not implemented", no findings.
Layer NotImplemented();

// A table with a row for every declared layer, over its own copy of the
// wiring. A table serves one run: its hand-over slots fill as the walk passes
// L1, L3 and L4 and are never reset.
Layers Wire(Wiring wiring, Entries entries = {});

}  // namespace vantrel::app::run
