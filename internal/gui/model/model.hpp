// The window's own reading of the JSON report that vantrel --json prints:
// only what the window shows, every other member passed over unread. The
// readers are pure and keep no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::gui::model {

// What the run flow checks before it decodes the whole report.
struct Head {
  std::string Schema{};   // schema_version
  std::string Version{};  // tool.version
  bool operator==(const Head&) const = default;
};

// Whether a store trusts the presented chain.
enum Trust : int {
  TrustNotAssessed = 0,
  TrustYes = 1,
  TrustNo = 2,
};

// A finding that is not a trust-store row.
struct Finding {
  std::string Kind{};
  std::string Summary{};
  bool operator==(const Finding&) const = default;
};

// One row of the trust matrix. Command is empty when the store has no fix;
// NeedsAdmin, Elevation and Caveat belong to that command.
struct Store {
  std::string Runtime{};
  std::string Instance{};
  std::int64_t Anchors = 0;
  model::Trust Trust = TrustNotAssessed;
  std::vector<std::string> ChosenBy{};
  std::string Command{};
  bool NeedsAdmin = false;
  std::string Elevation{};
  std::string Caveat{};
  bool operator==(const Store&) const = default;
};

// Words are kept as they stand; none is judged against a vocabulary here.
struct Layer {
  std::string ID{};
  std::string Name{};
  std::string Status{};
  std::string Reason{};  // empty when the report gives none
  std::string Detail{};
  std::vector<Finding> Findings{};  // report order, trust stores left out
  std::vector<Store> Stores{};      // report order
  bool operator==(const Layer&) const = default;
};

struct Verdict {
  std::string Status{};
  std::string Sentence{};
  std::int64_t ExitCode = 0;
  std::string Layer{};  // the layer the sentence is about; empty for none
  bool operator==(const Verdict&) const = default;
};

struct Report {
  std::string Schema{};
  std::string Target{};
  std::int64_t DurationMS = 0;
  std::string Privilege{};
  std::string OS{};
  std::string Arch{};
  std::string Version{};
  model::Verdict Verdict{};
  std::vector<Layer> Layers{};
  bool operator==(const Report&) const = default;
};

// Both readers take the report leniently: bytes that are not UTF-8 read as
// U+FFFD, member names match exactly or else ignoring case, a later member
// wins over an earlier one and objects given twice merge, and a top-level
// null is an empty report. What is not JSON, or a member that is read
// holding the wrong kind of value, is an error whose clause names the
// member ("verdict.exit_code is 4.0, which is not a whole number"); nothing
// is then kept.
base::Result<Head> ReadHead(std::string_view report);
base::Result<Report> Decode(std::string_view report);

// The example report the gallery draws every part from.
std::string_view Example();

}  // namespace vantrel::gui::model
