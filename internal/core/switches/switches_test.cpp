/*
 * Checks the completed switch table through its public functions, with no fixture, since the table
 * is constant data. Most expectations spell out whole lists in order, so adding, moving or
 * regrouping a switch means editing them together with the table. The others check the texts
 * filled in after the literals, and exact lookup by name.
 */
#include "internal/core/switches/switches.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vantrel::core::switches {
namespace {

TEST(Switches, RowsInHelpOrderWithTheirGroups) {
  std::vector<std::string> rows;
  // Joining name and group lets one comparison cover the order, the row count and each row's
  // group.
  for (const Switch& s : All()) rows.push_back(s.Name + "/" + s.Group);
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "format/output", "json/output", "out/output", "redact/output", "pac-url/input",
                "from/input", "in/containers", "image/containers", "compare/containers",
                "quiet/channels", "verbose/channels", "no-color/channels", "timeout/budget",
                "probe-timeout/budget", "version/meta", "license/meta", "help/meta"}));
}

TEST(Switches, GroupsAndFormats) {
  std::vector<std::string> groups;
  std::set<std::string> names;
  for (const Group& g : Groups()) {
    groups.push_back(g.Name + "/" + g.Title);
    names.insert(g.Name);
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"input/WHAT TO EXAMINE", "output/OUTPUT",
                                              "containers/CONTAINERS", "channels/CHANNELS",
                                              "budget/BUDGET", "meta/META"}));
  EXPECT_EQ(Groups()[2].Note,
            "Not built in this release. Each of these is accepted and refused with the reason.");
  // Guards the link by text between a row and its group, which the compiler can't check.
  for (const Switch& s : All()) EXPECT_TRUE(names.contains(s.Group)) << s.Name;
  EXPECT_EQ(Formats(), (std::vector<std::string>{"terminal", "json", "md", "html"}));
}

TEST(Switches, CompletedAtStart) {
  // An empty placeholder here would mean the completing pass missed the row, and the next check
  // would fail with it.
  EXPECT_EQ(Named("format").Arg, "<terminal|json|md|html>");
  EXPECT_TRUE(Named("format").TakesValue());
  EXPECT_EQ(Named("timeout").Summary,
            "limit for the whole run in seconds, at least 0.001. Zero means no limit. "
            "Defaults to 60");
  EXPECT_EQ(Named("probe-timeout").Summary,
            "limit for one layer in seconds, at least 0.001. Zero means no limit. Defaults to 10");
  EXPECT_EQ(Named("redact").Summary,
            "mask host names and resolver addresses. Credentials are masked with or without it");
}

TEST(Switches, ValuesAndNumbers) {
  std::vector<std::string> numeric, valued;
  for (const Switch& s : All()) {
    if (s.Numeric) numeric.push_back(s.Name);
    if (s.TakesValue()) valued.push_back(s.Name);
    // The two budget rows start with an empty summary, so this also catches one that was never
    // completed.
    EXPECT_FALSE(s.Summary.empty()) << s.Name;
    if (s.Name != "help") {
      EXPECT_TRUE(s.Aliases.empty()) << s.Name;
    }
  }
  // Both numeric switches also appear in the valued list below, as a number has to be given as a
  // value.
  EXPECT_EQ(numeric, (std::vector<std::string>{"timeout", "probe-timeout"}));
  EXPECT_EQ(valued, (std::vector<std::string>{"format", "out", "pac-url", "from", "in", "image",
                                              "compare", "timeout", "probe-timeout"}));
}

TEST(Switches, NamedMatchesNamesOnly) {
  Switch help = Named("help");
  EXPECT_EQ(help.Name, "help");
  EXPECT_EQ(help.Aliases, (std::vector<std::string>{"h"}));
  EXPECT_FALSE(help.TakesValue());
  // An alias, another letter case, leading dashes, the empty string and a longer word that starts
  // with a real name must each miss.
  for (const char* name : {"h", "Help", "--help", "", "timeouts"}) {
    Switch none = Named(name);
    EXPECT_EQ(none.Name, "") << name;
    EXPECT_FALSE(none.TakesValue()) << name;
    EXPECT_FALSE(none.Numeric) << name;
  }
}

}  // namespace
}  // namespace vantrel::core::switches
