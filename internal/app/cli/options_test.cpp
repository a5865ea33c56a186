/*
 * Runs whole command lines through Parse and compares the outcome with the exact exit code and
 * message, or with the fields that were filled. Since Parse stops at its first fault, many refused
 * lines break several rules at once, and the expected message then shows which check comes first.
 * The remaining tests cover what is accepted, how often a switch may repeat, and the two helpers,
 * NewFlagSet and SwitchName, on their own. Reordering the checks in Parse or in Options therefore
 * shows up here as a changed message.
 */
#include "internal/app/cli/options.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "internal/core/switches/switches.hpp"

namespace vantrel::app::cli {
namespace {

using core::exitcode::Code;

TEST(Parse, Refusals) {
  // One command line without the program name, and the fault it must end in. In these rows code 2
  // goes with lines that cannot be understood, such as an unknown switch, a malformed number or a
  // missing URL, and code 3 with understood lines whose values or combination are refused.
  struct Refusal {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // The groups follow the order in which Parse reaches the checks. Rows with two faults fix the
  // precedence: --probe-timeout=1,000,5 x y also has an extra argument, but the scan meets the
  // number first, and --help -timeout ten fails because numbers are checked before help is
  // honoured. A new check needs a row that also breaks its neighbour's rule, or its place in the
  // order stays untested.
  const Refusal cases[] = {
      // Unknown switches, compared exactly, before anything else.
      {{"--JSON", "https://example.com"}, 2,
       "\"--JSON\" is not a switch vantrel knows. Run vantrel --help to see what is accepted"},
      {{"https://example.com", "-x=1"}, 2,
       "\"-x=1\" is not a switch vantrel knows. Run vantrel --help to see what is accepted"},
      {{"--pac-sandbox", "https://example.com"}, 2,
       "\"--pac-sandbox\" is not a switch vantrel knows. Run vantrel --help to see what is "
       "accepted"},
      {{"https://a.example", "https://b.example"}, 2,
       "unexpected extra argument \"https://b.example\". vantrel takes one URL and its options, "
       "for example: vantrel https://example.com --json"},
      {{"a", "--", "-b"}, 2,
       "unexpected extra argument \"-b\". vantrel takes one URL and its options, for example: "
       "vantrel https://example.com --json"},
      // Numbers are read before the parser and before the URL is looked at.
      {{"--timeout", "2,5"}, 2,
       "--timeout was given \"2,5\". vantrel reads a dot as the decimal point, so write --timeout "
       "2.5"},
      {{"--probe-timeout=1,000,5", "x", "y"}, 2,
       "--probe-timeout was given \"1,000,5\". vantrel reads a dot as the decimal point, so write "
       "--probe-timeout 1.000.5"},
      {{"--timeout=abc"}, 2, "--timeout was given \"abc\", which is not a number of seconds"},
      {{"--help", "-timeout", "ten"}, 2,
       "--timeout was given \"ten\", which is not a number of seconds"},
      // The parser's own faults.
      {{"https://example.com", "--out"}, 2,
       "flag needs an argument: -out. Run vantrel --help to see what is accepted"},
      {{"https://example.com", "--json=maybe"}, 2,
       "invalid boolean value \"maybe\" for -json: parse error. Run vantrel --help to see what is "
       "accepted"},
      {{"https://example.com", "---json"}, 2,
       "bad flag syntax: ---json. Run vantrel --help to see what is accepted"},
      // Meta switches.
      {{"--help", "--version"}, 3,
       "--help and --version each print something different and only one of them can be "
       "answered. Use one"},
      {{"--license", "-h", "--version"}, 3,
       "--help and --version and --license each print something different and only one of them "
       "can be answered. Use one"},
      {{}, 2,
       "no URL was given. vantrel needs to know what to diagnose, for example: vantrel "
       "https://example.com"},
      {{"--json", "--timeout", "5"}, 2,
       "no URL was given. vantrel needs to know what to diagnose, for example: vantrel "
       "https://example.com"},
      // Format.
      {{"u", "--format", "pdf"}, 2, "unknown format \"pdf\". Accepted: terminal, json, md, html"},
      {{"u", "--json", "--format=PDF"}, 2,
       "unknown format \"PDF\". Accepted: terminal, json, md, html"},
      {{"u", "--json", "--format", "md"}, 3,
       "--json and --format md ask for two different formats. Use one of them, or --format json"},
      {{"u", "--format=terminal", "--json"}, 3,
       "--json and --format terminal ask for two different formats. Use one of them, or --format "
       "json"},
      // Containers.
      {{"u", "--in", "c", "--image", "i"}, 3,
       "--in and --image both name somewhere to run. Use one of them"},
      {{"u", "--compare", "host,container"}, 3,
       "--compare has nothing to compare the host against. Add --in or --image"},
      {{"u", "--in", "c", "--compare", "host,container"}, 3,
       "--in cannot be satisfied: container diagnosis is not built yet. Run vantrel against a URL "
       "from this machine instead"},
      {{"u", "--image=alpine"}, 3,
       "--image cannot be satisfied: container diagnosis is not built yet. Run vantrel against a "
       "URL from this machine instead"},
      // Channels.
      {{"u", "-quiet", "--verbose"}, 3,
       "--quiet and --verbose ask for opposite amounts of logging. Use one of them"},
      // Budgets, in order: timeout first.
      {{"u", "--timeout", "NaN"}, 3,
       "--timeout is not a number of seconds. Give a value between 0 and 86400, where 0 means no "
       "limit"},
      {{"u", "--probe-timeout", "-Inf"}, 3,
       "--probe-timeout is not a number of seconds. Give a value between 0 and 86400, where 0 "
       "means no limit"},
      {{"u", "--probe-timeout", "-1", "--timeout=-2"}, 3,
       "--timeout is negative. Give a value between 0 and 86400, where 0 means no limit"},
      {{"u", "--timeout", "0.0005"}, 3,
       "--timeout is shorter than a millisecond, which is too short to be honoured - it would "
       "round down to no limit at all. Give 0 if that is what you want, or at least 0.001"},
      {{"u", "--probe-timeout", "86400.5"}, 3,
       "--probe-timeout is longer than a day. Give a value between 0 and 86400, where 0 means no "
       "limit"},
      // Out and PAC script.
      {{"u", "--out="}, 3,
       "--out was given no path. Use a file name, or a single dash for standard output"},
      {{"u", "--pac-url="}, 3,
       "--pac-url was given no address. Leave it out to read only what this machine names"},
      {{"u", "--pac-url", "ftp://h/p.pac"}, 3,
       "--pac-url was given an address vantrel cannot fetch a script from: vantrel fetches an "
       "automatic configuration script over http or https and over nothing else"},
      {{"u", "--pac-url", "http://h:0/p.pac"}, 3,
       "--pac-url was given an address vantrel cannot fetch a script from: \"http://h:0/p.pac\" "
       "asks for port \"0\", which is not a port"},
      // Checks of --from.
      {{"--from=", "--format", "pdf", "u"}, 3,
       "--from was given no file. Name a report saved with --json, or give a single dash to read "
       "one from standard input"},
      {{"--from", "r.json", "https://example.com/a b"}, 3,
       "--from writes a report saved earlier, and \"https://example.com/a b\" asks for a new "
       "run. Use one of them"},
      {{"--from", "r.json", "--redact", "--timeout", "5"}, 3,
       "--redact masks a report while a run makes it, and the one --from names was made "
       "already. For a masked copy, run vantrel against the URL again with --redact"},
      {{"--from", "r.json", "--timeout", "5", "--pac-url", "http://p/x.pac"}, 3,
       "--pac-url shapes a run, and --from runs nothing - it writes a report saved earlier. "
       "Leave --pac-url out"},
      {{"--from", "r.json", "--compare", "x"}, 3,
       "--compare shapes a run, and --from runs nothing - it writes a report saved earlier. "
       "Leave --compare out"},
      {{"--from", "r.json", "--redact=false", "--timeout", "5"}, 3,
       "--redact masks a report while a run makes it, and the one --from names was made "
       "already. For a masked copy, run vantrel against the URL again with --redact"},
      {{"--from", "-", "--format", "xml"}, 2,
       "unknown format \"xml\". Accepted: terminal, json, md, html"},
      {{"--from", "-", "--quiet", "--verbose"}, 3,
       "--quiet and --verbose ask for opposite amounts of logging. Use one of them"},
      {{"--from", "-", "--out", ""}, 3,
       "--out was given no path. Use a file name, or a single dash for standard output"},
  };
  for (const Refusal& c : cases) {
    auto got = Parse(c.args);
    // The row without arguments has no first element to show, so it gets a label of its own.
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    // Must be an ASSERT: reading error() from a result that holds a value is undefined. The price
    // is that one wrongly accepted line ends the loop and leaves the later rows unchecked.
    ASSERT_FALSE(got.has_value()) << shown;
    EXPECT_EQ(got.error().code, Code(c.code)) << shown;
    EXPECT_EQ(got.error().message, c.message) << shown;
  }
}

TEST(Parse, AcceptedCommandLines) {
  // Both time limits sit on the edge of their range, 0 and 86400, and --json stands beside a
  // --format that agrees with it. The target comes between switches, so the scan has to go on
  // after finding it.
  auto opts = Parse({"--timeout", "0", "https://example.com", "--probe-timeout=86400", "--json",
                     "--format=json", "-out", "--", "--redact"});
  ASSERT_TRUE(opts.has_value()) << opts.error().message;
  EXPECT_EQ(opts->target, "https://example.com");
  EXPECT_EQ(opts->timeout, 0);
  EXPECT_EQ(opts->probeTimeout, 86400);
  EXPECT_EQ(opts->format, "json");
  EXPECT_TRUE(opts->formatSet);
  EXPECT_EQ(opts->out, "--");  // the value of --out, not the end of the switches
  // Holds only because the "--" before it was used up by -out; had it ended the switches, --redact
  // would have been an extra argument.
  EXPECT_TRUE(opts->redact);
  // Names appear without dashes and whichever way they were typed: -out is "out". The target is no
  // switch and is not among them.
  EXPECT_EQ(opts->given, (std::set<std::string, std::less<>>{"format", "json", "out",
                                                              "probe-timeout", "redact",
                                                              "timeout"}));
  EXPECT_FALSE(opts->pacURLSet);
}

TEST(Parse, Defaults) {
  auto opts = Parse({"https://example.com"});
  ASSERT_TRUE(opts.has_value());
  EXPECT_EQ(opts->format, "terminal");
  EXPECT_FALSE(opts->formatSet);
  EXPECT_EQ(opts->out, "-");
  EXPECT_EQ(opts->timeout, 60);
  EXPECT_EQ(opts->probeTimeout, 10);
  // Defaults fill the fields without counting as given, which is what lets a later check tell a
  // chosen 60 from an untouched one.
  EXPECT_TRUE(opts->given.empty());
}

TEST(Parse, TargetAfterDoubleDashMayBeginWithADash) {
  // The "--" itself is dropped, and what follows is the target without being looked up as a
  // switch.
  auto opts = Parse({"--json", "--", "-not-a-switch"});
  ASSERT_TRUE(opts.has_value());
  EXPECT_EQ(opts->target, "-not-a-switch");
  // One character is too short for a switch, so no "--" is needed in front.
  auto dash = Parse({"-"});
  ASSERT_TRUE(dash.has_value());
  EXPECT_EQ(dash->target, "-");
}

TEST(Parse, JsonFalseKeepsTheFormatButCountsAsGiven) {
  // The same line with a plain --json is refused above, since json and md conflict. With false
  // there is no conflict left, and md stands.
  auto opts = Parse({"u", "--json=false", "--format", "md"});
  ASSERT_TRUE(opts.has_value());
  EXPECT_EQ(opts->format, "md");
  // The set records that the switch was written, the field what it was set to, so the two differ
  // here.
  EXPECT_TRUE(opts->Given("json"));
  EXPECT_FALSE(opts->jsonAlias);
}

TEST(Parse, EverySpellingOfHelpAnswersWithoutOtherChecks) {
  // The reader takes one dash or two for the same switch, and h and help share a field.
  for (const char* spelling : {"-h", "--h", "-help", "--help"}) {
    // Without help this line would be refused for its format, and for --in as well. Acceptance
    // shows that Check was not run.
    auto opts = Parse({spelling, "--format", "pdf", "--in", "c"});
    ASSERT_TRUE(opts.has_value()) << spelling;
    EXPECT_TRUE(opts->showHelp) << spelling;
  }
  auto h = Parse({"-h"});
  // Each of the two names is recorded as typed, so code that asks Given("help") does not see -h;
  // showHelp is the field that covers both.
  EXPECT_TRUE(h->Given("h"));
  EXPECT_FALSE(h->Given("help"));
  // An empty --from is refused on its own in the table above. Here it passes, because that refusal
  // belongs to the checks that help skips.
  auto fromHelp = Parse({"--from", "", "--help"});
  ASSERT_TRUE(fromHelp.has_value());
  EXPECT_TRUE(fromHelp->showHelp);
}

TEST(Parse, PacURLAcceptedAsGiven) {
  auto opts = Parse({"u", "--pac-url", "http://wpad.example/wpad.dat"});
  ASSERT_TRUE(opts.has_value());
  // The flag separates an address that was given from none at all; the address alone could not,
  // since --pac-url= also leaves it empty and has to be refused.
  EXPECT_TRUE(opts->pacURLSet);
  EXPECT_EQ(opts->pacURL, "http://wpad.example/wpad.dat");
}

TEST(Parse, FromAcceptsItsCompanions) {
  // No URL is given, and none is asked for: --from replaces the missing-target check. The dash
  // after "=" is an ordinary value here, not a positional argument.
  auto opts =
      Parse({"--from=-", "--json", "--out", "r.md", "--quiet", "--no-color", "--format=json"});
  ASSERT_TRUE(opts.has_value()) << opts.error().message;
  EXPECT_EQ(opts->from, "-");
  EXPECT_EQ(opts->format, "json");
}

TEST(Parse, LastValueWins) {
  // A repeated switch is no fault. Each pair mixes the separate and the attached form, and the
  // timeout also mixes two dashes with one: 5 is written first, then 7 replaces it.
  auto opts = Parse({"u", "--format", "md", "--format=html", "--timeout", "5", "-timeout=7"});
  ASSERT_TRUE(opts.has_value());
  EXPECT_EQ(opts->format, "html");
  EXPECT_EQ(opts->timeout, 7);
}

// Compares the reader with the switch table row by row. The agreement on TakesValue matters most,
// because SplitTarget relies on it: if --timeout were thought to take no value, the 5 of --timeout
// 5 would become the target.
TEST(NewFlagSet, BindsEverySwitchOfTheTable) {
  Options options;
  SwitchReader reader = NewFlagSet(options);
  for (const auto& row : core::switches::All()) {
    EXPECT_TRUE(reader.Knows(row.Name)) << row.Name;
    EXPECT_EQ(reader.TakesValue(row.Name), row.TakesValue()) << row.Name;
  }
  // Registered along with help and absent from the table, so the loop above cannot cover it.
  EXPECT_TRUE(reader.Knows("h"));
}

TEST(SwitchName, CutsDashesAndValue) {
  // Any number of dashes is cut here. Refusing three of them is left to the reader, which answers
  // ---json with a syntax fault.
  EXPECT_EQ(SwitchName("---json"), (std::pair<std::string, bool>{"json", false}));
  // Only the first "=" separates name from value; later ones belong to the value.
  EXPECT_EQ(SwitchName("-out=a=b"), (std::pair<std::string, bool>{"out", true}));
  // A missing name comes back empty with the value still reported as attached, so it is for the
  // caller to refuse it.
  EXPECT_EQ(SwitchName("--=x"), (std::pair<std::string, bool>{"", true}));
}

}  // namespace
}  // namespace vantrel::app::cli
