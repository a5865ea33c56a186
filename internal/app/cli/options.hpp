// The switches of a diagnosis or of a saved-report rewrite, read into one
// record and checked before anything is read or reached.
#pragma once

#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/switch_reader.hpp"

namespace vantrel::app::cli {

struct Options {
  std::string target{};
  std::string format = "terminal";
  bool formatSet = false;
  bool jsonAlias = false;
  std::string out = "-";
  bool redact = false;
  std::string pacURL{};
  bool pacURLSet = false;
  std::string from{};
  // Every switch set on the command line, by the name it was registered
  // under (so -h is "h").
  std::set<std::string, std::less<>> given{};
  std::string in{};
  std::string image{};
  std::string compare{};
  bool quiet = false;
  bool verbose = false;
  bool noColor = false;
  double timeout = 60;
  double probeTimeout = 10;
  bool showVersion = false;
  bool showLicense = false;
  bool showHelp = false;

  bool Given(std::string_view name) const { return given.contains(name); }

  // Each gives the first refusal, or none.
  std::optional<Fault> CheckMetaSwitches() const;
  std::optional<Fault> Check();
  std::optional<Fault> CheckFormat();
  std::optional<Fault> CheckContainers() const;
  std::optional<Fault> CheckChannels() const;
  std::optional<Fault> CheckBudgets() const;
  std::optional<Fault> CheckOut() const;
  std::optional<Fault> CheckPACScript() const;
  // Instead of the diagnosis checks whenever --from was given.
  std::optional<Fault> CheckFrom();
};

// The arguments of everything but a tool command, read and checked.
std::expected<Options, Fault> Parse(const std::vector<std::string>& args);

// A reader with every switch of the table bound to its field of `options`,
// which must outlive it.
SwitchReader NewFlagSet(Options& options);

struct SplitArguments {
  std::string target{};
  std::vector<std::string> switchArgs{};
};
// The one positional argument apart from the switches and their values.
std::expected<SplitArguments, Fault> SplitTarget(const SwitchReader& reader,
                                                 const std::vector<std::string>& args);

// The argument without its leading dashes, cut before the first "=", and
// whether a value was attached.
std::pair<std::string, bool> SwitchName(std::string_view arg);

// Refuses a value of --timeout or --probe-timeout that is not a number.
std::optional<Fault> CheckNumericValue(std::string_view name, std::string_view value);

// The switches that may stand beside --from.
const std::vector<std::string>& AlongsideFrom();

}  // namespace vantrel::app::cli
