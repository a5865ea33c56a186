// Shared pieces of the run's tests: a fake clock that only moves when told
// (or by a fixed step per reading), and answers of every shape.
#pragma once

#include <memory>

#include "internal/app/run/execute.hpp"
#include "internal/app/run/wire.hpp"

namespace vantrel::app::run::testing {

class FakeClock {
 public:
  explicit FakeClock(base::Duration step = base::Duration::zero()) : step_(step) {}

  base::Clock Clock() const {
    return [s = state_, step = step_] {
      base::Instant t = *s;
      *s = s->Add(step);
      return t;
    };
  }
  void Advance(base::Duration d) const { *state_ = state_->Add(d); }
  base::Instant Peek() const { return *state_; }

 private:
  std::shared_ptr<base::Instant> state_ =
      std::make_shared<base::Instant>(base::Instant::FromUnix(1'797'000'000));
  base::Duration step_;
};

inline Options OptionsFor(Layers layers, const FakeClock& clock) {
  Options o;
  o.Tool = {"vantrel", "0.3.0"};
  o.Target = "https://example.com/";
  o.Platform = {"linux", "amd64", core::report::Tristate::Undetermined};
  o.Privilege = core::report::PrivilegeLevel::User;
  o.Now = clock.Clock();
  o.Layers = std::move(layers);
  return o;
}

inline Answer Pass(std::string detail = "fine") {
  return Answer{core::status::Status::Pass, {}, std::move(detail), std::nullopt};
}

inline Answer Unknown(core::status::Reason reason, std::string detail) {
  return Answer{core::status::Status::Unknown, std::move(reason), std::move(detail), std::nullopt};
}

// A finding whose kind names a body it does not carry.
inline core::report::Finding BrokenFinding() {
  core::report::Finding f;
  f.Kind = core::report::FindingKind::TCPConnect;
  f.Summary = "a connection without its record";
  f.Source = core::report::Source::Detected;
  return f;
}

}  // namespace vantrel::app::run::testing
