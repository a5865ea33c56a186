// Stand-ins for the window's runs of vantrel, for its tests: a port never
// run, and a wait that holds each call until the test answers it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/port.hpp"

namespace vantrel::gui::window {

// A port the tests never run: a held wait answers in its place.
class NoPort final : public flow::Port {
 public:
  flow::Process Run(const base::Context&, const std::vector<std::string>&,
                    const std::optional<std::string>&) const override {
    return {};
  }
};

// One call of the window's wait, held until the test answers it.
struct Held {
  base::Context ctx = base::Context::Background();
  std::vector<std::string> args;
  std::optional<std::string> input;
  beside::Done done;
};

// A wait that only adds each call to `held`, which must outlive it.
inline beside::Wait HoldInto(std::vector<Held>& held) {
  return [&held](const base::Context& ctx, std::shared_ptr<const flow::Port>,
                 std::vector<std::string> args, std::optional<std::string> input,
                 beside::Done done) {
    held.push_back({ctx, std::move(args), std::move(input), std::move(done)});
  };
}

}  // namespace vantrel::gui::window
