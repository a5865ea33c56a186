// The state of one sandbox evaluation, shared by its steps: the engine, the
// helpers' ports and what the helpers noted. Everything here lives for one
// call of Sandbox::Evaluate and is touched only on its thread (the stopwatch
// reaches the engine's interrupt alone).
#pragma once

#include <bitset>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "internal/adapter/pac/bounded_lookups.hpp"
#include "internal/adapter/pac/engine.hpp"
#include "internal/adapter/pac/sandbox.hpp"

namespace vantrel::adapter::pac {

struct Evaluation {
  Evaluation(const Sandbox& b, const base::Context& c, base::SteadyTime d, Engine& e)
      : box(b), ctx(c), deadline(d), engine(e), lookups(Bounded(b.Ports, static_cast<int>(b.MaxLookups))) {}

  const Sandbox& box;
  const base::Context& ctx;
  base::SteadyTime deadline;
  Engine& engine;
  std::shared_ptr<BoundedLookups> lookups;  // null without a resolver
  core::pac::Ports helper_ports{};          // bounded resolver, local address, pinned clock
  std::bitset<kHelperNames.size()> unanswered{};
  bool clock_used = false;
  std::shared_ptr<void> bodies;  // the helpers' natives, owned for the engine's life

  // The context is done or the budget is spent.
  bool Expired() const;
};

// Defines the twelve helpers as engine globals, in kHelperNames order.
base::Error Inject(Evaluation& ev);

// The result of an engine failure whose thrown value is on the stack top,
// with `context` as the sentence's start.
core::pac::Result OutcomeOf(const Evaluation& ev, std::string_view context);
// The result of the stop that ended an otherwise finished step, if any.
std::optional<core::pac::Result> Stopped(const Evaluation& ev, std::string_view context);
// The result for FindProxyForURL's value on the stack top.
core::pac::Result Read(Evaluation& ev);

// The instant in the machine's local zone.
base::Instant InLocalZone(base::Instant t);

}  // namespace vantrel::adapter::pac
