/*
 * Builds the switch table on first use and hands out references to it. table() writes the rows as
 * literals, then a second pass fills the texts that come from Formats() and from the budget
 * constants, so those facts are written once. All(), Groups() and Formats() each hold a
 * function-local static, which C++ initialises once even when threads race, so no start-up call is
 * needed. Named() searches All() and returns a copy.
 */
#include "internal/core/switches/switches.hpp"

#include <fmt/format.h>

#include "internal/base/quote.hpp"

namespace vantrel::core::switches {
namespace {

// With "one layer" and 10 this gives "limit for one layer in seconds, at least 0.001. Zero means
// no limit. Defaults to 10".
std::string budgetSummary(std::string_view scope, int defaultSeconds) {
  return fmt::format("limit for {} in seconds, at least {}. Zero means no limit. Defaults to {}",
                     scope, base::FormatG(kMinimumSeconds), defaultSeconds);
}

// The rows are positional: name, aliases, placeholder, numeric, group, summary. A row's group must
// be a Name in Groups().
std::vector<Switch> table() {
  std::vector<Switch> rows{
      {"format", {}, "", false, "output", "how to write the report. Defaults to terminal"},
      {"json", {}, "", false, "output", "the same as --format json"},
      {"out", {}, "<path>", false, "output",
       "where to write the report. A single dash means standard output, which is the default"},
      {"redact", {}, "", false, "output",
       "mask host names and resolver addresses. Credentials are masked with or without it"},
      {"pac-url", {}, "<url>", false, "input",
       "also read this proxy auto-configuration script and say where it sends the target"},
      {"from", {}, "<file>", false, "input",
       "instead of a URL: write a report saved earlier with --json again, in the format asked "
       "for, without running anything. A single dash reads it from standard input"},
      {"in", {}, "<container>", false, "containers", "diagnose from inside a running container"},
      {"image", {}, "<image>", false, "containers",
       "diagnose from inside a throwaway container built from an image"},
      {"compare", {}, "host,container", false, "containers",
       "show the host and the container side by side. Needs --in or --image"},
      {"quiet", {}, "", false, "channels", "keep the log on standard error down to failures"},
      {"verbose", {}, "", false, "channels", "say more on standard error about what is happening"},
      {"no-color", {}, "", false, "channels",
       "never colour the output. NO_COLOR in the environment does the same"},
      {"timeout", {}, "<seconds>", true, "budget", ""},
      {"probe-timeout", {}, "<seconds>", true, "budget", ""},
      {"version", {}, "", false, "meta",
       "print the version of the tool and of every schema it emits"},
      {"license", {}, "", false, "meta",
       "print the licence, then the notices of the third party code in this binary"},
      {"help", {"h"}, "", false, "meta", "print this text"},
  };
  // Completion: texts that are derived from other tables and constants.
  for (Switch& row : rows) {
    // The literal leaves this placeholder empty, which TakesValue() reads as "no value"; the join
    // makes it "<terminal|json|md|html>". Rows are matched by name, so a row renamed without its
    // branch here keeps its blank text.
    if (row.Name == "format") {
      row.Arg = fmt::format("<{}>", fmt::join(Formats(), "|"));
    } else if (row.Name == "timeout") {
      row.Summary = budgetSummary("the whole run", kDefaultTimeoutSeconds);
    } else if (row.Name == "probe-timeout") {
      row.Summary = budgetSummary("one layer", kDefaultProbeTimeoutSeconds);
    }
  }
  return rows;
}

}  // namespace

const std::vector<Switch>& All() {
  // Stays alive until the program exits, so callers may keep the reference.
  static const std::vector<Switch> all = table();
  return all;
}

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups{
      {"input", "WHAT TO EXAMINE", ""},
      {"output", "OUTPUT", ""},
      {"containers", "CONTAINERS",
       "Not built in this release. Each of these is accepted and refused with the reason."},
      {"channels", "CHANNELS", ""},
      {"budget", "BUDGET", ""},
      {"meta", "META", ""},
  };
  return groups;
}

const std::vector<std::string>& Formats() {
  static const std::vector<std::string> formats{"terminal", "json", "md", "html"};
  return formats;
}

Switch Named(std::string_view name) {
  // A linear search with exact, case-sensitive comparison; "h" finds nothing because aliases are
  // not looked at.
  for (const Switch& row : All()) {
    if (row.Name == name) return row;
  }
  // A caller can tell a miss by the empty Name.
  return Switch{};
}

}  // namespace vantrel::core::switches
