// The report of one diagnosis: the producing tool, facts about the run, the
// verdict, one row per layer and the notes. It is assembled once, validated,
// and only read afterwards.
#pragma once

#include <string>

#include "internal/base/duration.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/exitcode/exitcode.hpp"
#include "internal/core/layer/layer.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/report/vocabulary.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::report {

struct Tool {
  std::string Name{};     // "vantrel"
  std::string Version{};  // "0.3.0"
};

struct Platform {
  std::string OS{};      // "linux" in this build
  std::string Arch{};    // "amd64" in this build
  Tristate Container{};  // the live value is always undetermined
};

struct Run {
  base::Instant StartedAt{};
  base::Duration Duration{0};
  std::string Target{};  // as the report shows it, after masking
  report::PrivilegeLevel PrivilegeLevel{};
  report::Platform Platform{};
  bool Redacted = false;
  bool BudgetExceeded = false;
};

struct Verdict {
  status::Status Status{};
  std::string Sentence{};
  layer::ID Layer{};  // empty when the sentence singles out no layer
  exitcode::Code ExitCode{};
};

struct LayerResult {
  layer::ID ID{};
  status::Status Status{};
  status::Reason Reason{};  // required for UNKNOWN, and only there
  std::string Detail{};     // required unless PASS
  OptionalList<Finding> Findings{};

  // True unless the row is UNKNOWN.
  bool Assessed() const { return Status != status::Status::Unknown; }
};

struct Note {
  NoteKind Kind{};
  layer::ID Layer{};    // empty when about the run as a whole
  std::string Field{};  // a path in the terms of the JSON form; empty when none
  status::Reason Reason{};
  std::string Detail{};  // never empty
};

struct Report {
  report::Tool Tool{};
  report::Run Run{};
  report::Verdict Verdict{};
  OptionalList<LayerResult> Layers{};  // L0 to L5, one row each
  OptionalList<Note> Notes{};
};

}  // namespace vantrel::core::report
