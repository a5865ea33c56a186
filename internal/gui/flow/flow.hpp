// The state of the diagnose place: no run, running, a report or a trouble.
// Runs are numbered so a late answer of an abandoned run is dropped. Used on
// the user-interface thread only; steady time comes in as arguments, the
// wall clock is handed in once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/instant.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/flow/trouble.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/request/request.hpp"

namespace vantrel::gui::flow {

enum class Phase : int {
  Starting = 0,  // no run; the start form stands
  Running = 1,
  Reported = 2,  // the last run gave a report
  Troubled = 3,  // the last run gave a trouble
};

// A report to draw, or a trouble; never both.
struct Outcome {
  model::Report Report{};
  std::string Document{};  // the report's bytes exactly as vantrel wrote them
  int Open = 0;            // index of the layer to show first
  std::optional<flow::Trouble> Trouble{};
};

// One started diagnosis.
struct Run {
  std::int64_t ID = 0;
  std::vector<std::string> Args{};
  std::optional<base::SteadyTime> Deadline{};  // none without a time limit
};

// The line under the running screen's track.
struct Progress {
  std::string Text{};
  float Share = 0;       // 0 to 1: how much of the time limit has passed
  bool Bounded = false;  // there is a limit, so the track shows
  bool operator==(const Progress&) const = default;
};

class Flow {
 public:
  // In Starting, with run number 0; `version` is the window's own. `wall`
  // dates each run for the names of saved reports; without it runs are
  // dated at the zero instant.
  explicit Flow(std::string version, base::Clock wall = {});

  flow::Phase Phase() const { return phase_; }
  const request::Request& Request() const { return request_; }
  const flow::Outcome& Outcome() const { return outcome_; }
  base::SteadyTime Began() const { return began_; }
  // The wall-clock reading taken when the last run began.
  base::Instant BeganAt() const { return beganAt_; }
  double Limit() const { return request_.Limit(); }

  // Starts a new run in any phase; every earlier run becomes stale. Its
  // deadline is the limit plus Grace after now, none for a limit of 0.
  flow::Run Begin(const request::Request& request, base::SteadyTime now);
  // Begin with the stored request.
  flow::Run Again(base::SteadyTime now);
  // Takes the result of run `id` when it is the current, running one.
  bool Finish(std::int64_t id, const Process& process);
  // Running becomes Starting; false when no run was going.
  bool Cancel();
  // From a report or a trouble back to the start form.
  void Back();

  double Elapsed(base::SteadyTime now) const;
  flow::Progress Progress(base::SteadyTime now) const;

 private:
  std::string version_;
  base::Clock wall_;
  flow::Phase phase_ = Phase::Starting;
  std::int64_t id_ = 0;
  base::SteadyTime began_{};
  base::Instant beganAt_{};
  request::Request request_{};
  flow::Outcome outcome_{};
};

}  // namespace vantrel::gui::flow
