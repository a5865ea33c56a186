// Runs of vantrel on workers of their own, each handing its Process back to
// the user-interface thread. The owner of the workers cancels and joins
// them, so the program never ends while a child still runs.
#pragma once

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/gui/flow/port.hpp"

namespace vantrel::gui::beside {

// Called on the user-interface thread with the finished run.
using Done = std::function<void(flow::Process)>;
// The window's way to run a port off its own thread; tests hand in their own.
using Wait = std::function<void(const base::Context& ctx, std::shared_ptr<const flow::Port> port,
                                std::vector<std::string> args, std::optional<std::string> input,
                                Done done)>;

class Runs {
 public:
  // `receiver` lives on the user-interface thread and outlives this owner.
  explicit Runs(QObject* receiver);
  // Close.
  ~Runs();
  Runs(const Runs&) = delete;
  Runs& operator=(const Runs&) = delete;

  // Starts a worker that runs the port under a child of `ctx` and posts
  // `done` with the result; returns at once. `done` never runs inside this
  // call.
  void WaitFor(const base::Context& ctx, std::shared_ptr<const flow::Port> port,
               std::vector<std::string> args, std::optional<std::string> input, Done done);
  // This owner's WaitFor as a Wait.
  Wait Bound();

  // Cancels every run still going, then joins every worker. Results already
  // posted still arrive; the callers drop them as stale.
  void Close();

 private:
  struct Worker;
  void reap();

  QObject* receiver_;
  std::list<Worker> workers_;
};

}  // namespace vantrel::gui::beside
