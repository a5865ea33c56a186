/*
 * Runs a port on a new thread per call and posts the resulting Process to the receiver's thread as
 * a queued call. The list keeps a canceller, a finished flag and the thread for each run; a new
 * run first clears out the finished ones, and Close cancels and joins the rest.
 */
#include "internal/gui/beside/wait_for.hpp"

#include <QMetaObject>

#include <atomic>

namespace vantrel::gui::beside {

struct Runs::Worker {
  std::function<void()> cancel;
  std::shared_ptr<std::atomic<bool>> finished;
  std::jthread thread;
};

Runs::Runs(QObject* receiver) : receiver_(receiver) {}

Runs::~Runs() { Close(); }

void Runs::WaitFor(const base::Context& ctx, std::shared_ptr<const flow::Port> port,
                   std::vector<std::string> args, std::optional<std::string> input, Done done) {
  reap();
  base::CancelScope scope = base::WithCancel(ctx);
  Worker& w = workers_.emplace_back();
  // Taken before the scope moves into the thread, so Close can still cancel the run.
  w.cancel = scope.Canceller();
  w.finished = std::make_shared<std::atomic<bool>>(false);
  // The child is spawned on this worker, which outlives it: the kernel ends
  // the child should the worker's thread go first.
  w.thread = std::jthread([scope = std::move(scope), port = std::move(port), args = std::move(args),
                           input = std::move(input), done = std::move(done),
                           receiver = receiver_, finished = w.finished] {
    auto process = std::make_shared<flow::Process>(port->Run(scope.ctx(), args, input));
    QMetaObject::invokeMethod(
        receiver, [done, process] { done(std::move(*process)); }, Qt::QueuedConnection);
    // Set after the answer is posted, so reap's join waits only for the thread to wind down.
    finished->store(true);
  });
}

Wait Runs::Bound() {
  return [this](const base::Context& ctx, std::shared_ptr<const flow::Port> port,
                std::vector<std::string> args, std::optional<std::string> input, Done done) {
    WaitFor(ctx, std::move(port), std::move(args), std::move(input), std::move(done));
  };
}

void Runs::Close() {
  // Cancelling comes before the first join, so the runs wind down together and not one after
  // another.
  for (Worker& w : workers_) w.cancel();
  for (Worker& w : workers_) w.thread.join();
  workers_.clear();
}

void Runs::reap() {
  std::erase_if(workers_, [](Worker& w) {
    if (!w.finished->load()) return false;
    w.thread.join();
    return true;
  });
}

}  // namespace vantrel::gui::beside
