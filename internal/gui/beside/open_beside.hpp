// Opening an address in the desktop's browser through the desktop's opener,
// xdg-open, run on a worker like a run of vantrel: its exit code says
// whether a browser took the address, and the answer comes back on the user
// interface thread. The opener runs in a session of its own, so a browser
// it starts outlives the window, and its output goes nowhere.
#pragma once

#include <QUrl>

#include <functional>
#include <memory>

#include "internal/base/error.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/port.hpp"

namespace vantrel::gui::beside {

// Called on the user interface thread with no error when the desktop took
// the address.
using Opened = std::function<void(base::Error)>;
// The window's way to open an address; tests hand in their own.
using Browse = std::function<void(const QUrl& address, Opened done)>;

// The desktop's opener as a port: args is the one address. The Process
// carries the opener's exit code; its outputs are empty.
class openerPort final : public flow::Port {
 public:
  flow::Process Run(const base::Context& ctx, const std::vector<std::string>& args,
                    const std::optional<std::string>& input) const override;
};

// Why an opener's run did not hand the address to a browser; no error when
// it did. A run stopped because the window closed is no failure.
base::Error NotOpened(const flow::Process& process);

// Opens `address` through `wait`, which runs the opener off this thread and
// calls `done` back on it, never inside this call.
void OpenBeside(const Wait& wait, const base::Context& ctx, const QUrl& address, Opened done);

}  // namespace vantrel::gui::beside
