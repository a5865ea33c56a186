/*
 * Turns the raw arguments into a checked Options record, stopping at the first fault. Parse binds
 * the switches to fields, has SplitTarget set the positional argument apart, lets the reader fill
 * the fields, and runs the checks of Options last. The reader writes through pointers into the
 * record, so the record has to stay where it is until reading is over.
 */
#include "internal/app/cli/options.hpp"

#include <functional>
#include <map>

#include "internal/base/internal_failure.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/switches/switches.hpp"

namespace vantrel::app::cli {
namespace {

using Bind = std::function<void(SwitchReader&, Options&)>;

// Built once, on the first call. Each name stands twice, as the key looked up by NewFlagSet and as
// the name registered with the reader, and the two must agree. An entry without a row in the
// switch table is never bound.
const std::map<std::string, Bind, std::less<>>& binds() {
  static const std::map<std::string, Bind, std::less<>> table{
      {"format", [](SwitchReader& r, Options& o) { r.Text("format", &o.format); }},
      {"json", [](SwitchReader& r, Options& o) { r.Bool("json", &o.jsonAlias); }},
      {"out", [](SwitchReader& r, Options& o) { r.Text("out", &o.out); }},
      {"redact", [](SwitchReader& r, Options& o) { r.Bool("redact", &o.redact); }},
      {"pac-url", [](SwitchReader& r, Options& o) { r.Text("pac-url", &o.pacURL); }},
      {"from", [](SwitchReader& r, Options& o) { r.Text("from", &o.from); }},
      {"in", [](SwitchReader& r, Options& o) { r.Text("in", &o.in); }},
      {"image", [](SwitchReader& r, Options& o) { r.Text("image", &o.image); }},
      {"compare", [](SwitchReader& r, Options& o) { r.Text("compare", &o.compare); }},
      {"quiet", [](SwitchReader& r, Options& o) { r.Bool("quiet", &o.quiet); }},
      {"verbose", [](SwitchReader& r, Options& o) { r.Bool("verbose", &o.verbose); }},
      {"no-color", [](SwitchReader& r, Options& o) { r.Bool("no-color", &o.noColor); }},
      {"timeout", [](SwitchReader& r, Options& o) { r.Number("timeout", &o.timeout); }},
      {"probe-timeout",
       [](SwitchReader& r, Options& o) { r.Number("probe-timeout", &o.probeTimeout); }},
      {"version", [](SwitchReader& r, Options& o) { r.Bool("version", &o.showVersion); }},
      {"license", [](SwitchReader& r, Options& o) { r.Bool("license", &o.showLicense); }},
      {"help",
       [](SwitchReader& r, Options& o) {
         // One row registers two names on one field; "h" has no row of its own.
         r.Bool("help", &o.showHelp);
         r.Bool("h", &o.showHelp);
       }},
  };
  return table;
}

// A lone "-" is too short to count and so passes as a positional argument. A bare "--" does count,
// which is why SplitTarget tests for it first.
bool isSwitch(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

SwitchReader NewFlagSet(Options& options) {
  // Values left in a reused record would otherwise pass for defaults.
  options = Options{};
  SwitchReader reader;
  for (const core::switches::Switch& row : core::switches::All()) {
    auto bind = binds().find(row.Name);
    // A row without a binding is a mistake in the program, not in the command line, so it throws
    // instead of returning a Fault.
    if (bind == binds().end()) {
      throw base::InternalFailure("the switch --" + row.Name +
                                  " is declared and has no place in options");
    }
    bind->second(reader, options);
  }
  return reader;
}

std::pair<std::string, bool> SwitchName(std::string_view arg) {
  // For an empty or all-dash argument the search gives npos; the clamp to the size then leaves an
  // empty name.
  arg.remove_prefix(std::min(arg.find_first_not_of('-'), arg.size()));
  std::size_t eq = arg.find('=');
  return {std::string(arg.substr(0, eq)), eq != std::string_view::npos};
}

std::expected<SplitArguments, Fault> SplitTarget(const SwitchReader& reader,
                                                 const std::vector<std::string>& args) {
  SplitArguments split;
  bool targetSeen = false;
  bool positionalOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped. A later one is positional, and one that follows a switch
    // wanting a value is taken below as that value.
    if (!positionalOnly && arg == "--") {
      positionalOnly = true;
      continue;
    }
    if (!positionalOnly && isSwitch(arg)) {
      auto [name, attached] = SwitchName(arg);
      if (!reader.Knows(name)) {
        return std::unexpected(
            UsageFault("{} is not a switch {} knows. Run {} --help to see what is accepted",
                       base::Quote(arg), kProgram, kProgram));
      }
      split.switchArgs.push_back(arg);
      if (attached) {
        // Numbers are checked during the split, so a bad one is reported ahead of the reader's own
        // faults and of any later argument.
        if (auto fault = CheckNumericValue(name, arg.substr(arg.find('=') + 1))) {
          return std::unexpected(*fault);
        }
      } else if (reader.TakesValue(name) && i + 1 < args.size()) {
        // The next argument is the value even if it begins with a dash. With none left, the switch
        // goes on alone and the reader reports the gap.
        if (auto fault = CheckNumericValue(name, args[i + 1])) return std::unexpected(*fault);
        split.switchArgs.push_back(args[++i]);
      }
      continue;
    }
    // A flag rather than a test for an empty target, because an empty argument also uses up the
    // one place.
    if (targetSeen) {
      return std::unexpected(UsageFault(
          "unexpected extra argument {}. {} takes one URL and its options, for example: {} {} "
          "--json",
          base::Quote(arg), kProgram, kProgram, kExampleAddress));
    }
    split.target = arg;
    targetSeen = true;
  }
  return split;
}

std::expected<Options, Fault> Parse(const std::vector<std::string>& args) {
  Options options;
  SwitchReader reader = NewFlagSet(options);
  auto split = SplitTarget(reader, args);
  if (!split) return std::unexpected(split.error());
  if (auto read = reader.Read(split->switchArgs); !read) {
    return std::unexpected(
        UsageFault("{}. Run {} --help to see what is accepted", read.error(), kProgram));
  }
  // Being set counts here, not the value: --json=false is recorded as well, and --format terminal
  // can be told from the default.
  for (const std::string& name : reader.Set()) {
    options.given.insert(name);
    if (name == "format") options.formatSet = true;
    if (name == "pac-url") options.pacURLSet = true;
  }
  options.target = split->target;
  if (auto fault = options.CheckMetaSwitches()) return std::unexpected(*fault);
  // Help, version and license skip Check, so --help --format pdf passes; a malformed --timeout was
  // already refused in SplitTarget.
  if (!options.showHelp && !options.showVersion && !options.showLicense) {
    if (auto fault = options.Check()) return std::unexpected(*fault);
  }
  return options;
}

const std::vector<std::string>& AlongsideFrom() {
  static const std::vector<std::string> names{"from",  "format",   "json", "out",     "quiet",
                                              "verbose", "no-color", "help", "version", "license"};
  return names;
}

}  // namespace vantrel::app::cli
