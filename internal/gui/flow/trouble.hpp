// Why a finished diagnosis gave no report, and the four texts the problem
// screen shows for it.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel::gui::flow {

enum class Kind : int {
  None = 0,
  Missing = 1,
  NotStarted = 2,
  Overran = 3,
  Refused = 4,
  Crashed = 5,
  TooLong = 6,
  NotAReport = 7,
  NoHead = 8,
  OtherVersion = 9,
  OtherSchema = 10,
  OtherExit = 11,
  NoLayers = 12,
};

// The texts of a problem as a screen shows them; any may be empty.
struct Sentences {
  std::string Title{};
  std::string What{};
  std::string Todo{};
  std::string Printed{};
  bool operator==(const Sentences&) const = default;
};

// Only the fields its kind needs are set.
struct Trouble {
  flow::Kind Kind = Kind::None;
  std::string Program{};
  std::string Said{};     // an error's words
  int Code = 0;           // the process's exit code
  std::int64_t Reported = 0;  // the exit code the report names
  std::string Theirs{};   // what vantrel wrote, for a version or a schema
  std::string Ours{};     // what the window expects
  double Limit = 0;       // seconds
  std::string Printed{};  // the excerpt of standard error

  flow::Sentences Sentences() const;
  bool operator==(const Trouble&) const = default;
};

// The what-sentence of a run that ended without writing anything: it names
// the exit code when the exit-code table knows it.
std::string crashed(int code);

}  // namespace vantrel::gui::flow
