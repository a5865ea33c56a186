/*
 * Moves the diagnose place between its phases. Begin numbers a run and hands the caller its
 * arguments and deadline; Finish later takes the result under that number and lets judge choose
 * between a report and a trouble.
 */
#include "internal/gui/flow/flow.hpp"

#include <algorithm>
#include <cmath>

#include "internal/gui/flow/judge.hpp"
#include "internal/gui/flow/wording.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::flow {

Flow::Flow(std::string version, base::Clock wall) : version_(std::move(version)), wall_(std::move(wall)) {}

flow::Run Flow::Begin(const request::Request& request, base::SteadyTime now) {
  ++id_;
  phase_ = Phase::Running;
  began_ = now;
  beganAt_ = wall_ ? wall_() : base::Instant{};
  request_ = request;
  outcome_ = {};
  flow::Run run{id_, request_.Args(), std::nullopt};
  if (const double limit = request_.Limit(); limit > 0) {
    const auto nanos = static_cast<std::int64_t>(limit * 1e9);  // truncated
    run.Deadline = now + std::chrono::nanoseconds(nanos) + Grace;
  }
  return run;
}

// Begin assigns its argument to request_, so it gets a copy rather than a reference to request_
// itself.
flow::Run Flow::Again(base::SteadyTime now) { return Begin(request::Request(request_), now); }

bool Flow::Finish(std::int64_t id, const Process& process) {
  // Cancel leaves id_ alone, so the phase drops a cancelled run and the number drops one that a
  // later Begin replaced.
  if (phase_ != Phase::Running || id != id_) return false;
  outcome_ = judge(process, version_, Limit());
  phase_ = outcome_.Trouble ? Phase::Troubled : Phase::Reported;
  return true;
}

bool Flow::Cancel() {
  if (phase_ != Phase::Running) return false;
  phase_ = Phase::Starting;
  return true;
}

void Flow::Back() {
  if (phase_ == Phase::Reported || phase_ == Phase::Troubled) phase_ = Phase::Starting;
}

double Flow::Elapsed(base::SteadyTime now) const {
  return std::chrono::duration<double>(now - began_).count();
}

flow::Progress Flow::Progress(base::SteadyTime now) const {
  const double elapsed = Elapsed(now);
  const auto whole = static_cast<std::int64_t>(elapsed > 0 ? std::floor(elapsed) : 0);
  const double limit = Limit();
  if (limit == 0) return {words::Fill(words::T("running.nolimit"), {whole}), 0, false};
  // Whole seconds keep the track in step with the text: 2 s of 2.5 s gives 0.8. The cap matters
  // because a run may outlast its limit by Grace.
  const double share = std::min(static_cast<double>(whole) / limit, 1.0);
  return {words::Fill(words::T("running.elapsed"), {whole, seconds(limit)}),
          static_cast<float>(share), true};
}

}  // namespace vantrel::gui::flow
