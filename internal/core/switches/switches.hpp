// The command-line switch table, its groups and the report formats, shared
// by the command line (which binds and checks them) and the windowed program
// (which reads which switches take a value or a number).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core::switches {

struct Switch {
  std::string Name{};                  // without dashes
  std::vector<std::string> Aliases{};  // each written with one dash
  std::string Arg{};                   // placeholder of the value in help; empty: no value
  bool Numeric = false;
  std::string Group{};  // Name of a Group
  std::string Summary{};

  bool TakesValue() const { return !Arg.empty(); }
};

struct Group {
  std::string Name{};
  std::string Title{};
  std::string Note{};
};

// The budgets the help text states and the switch checks apply.
inline constexpr double kMinimumSeconds = 0.001;
inline constexpr int kDefaultTimeoutSeconds = 60;
inline constexpr int kDefaultProbeTimeoutSeconds = 10;

// The 17 rows, in help order within each group, completed (format
// placeholder, budget summaries) before first use.
const std::vector<Switch>& All();
// The six groups, in help order.
const std::vector<Group>& Groups();
// terminal, json, md, html.
const std::vector<std::string>& Formats();

// The row whose Name is exactly `name` (aliases are not names), or an empty
// row, which takes no value and is not numeric.
Switch Named(std::string_view name);

}  // namespace vantrel::core::switches
