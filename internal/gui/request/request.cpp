/*
 * Turns the start form's contents into vantrel's arguments and holds the tables of options and
 * save formats. Args walks Offered in order and lets each option's Control decide which map to
 * read, so an entry for a switch outside that table never reaches the command line. Limit reads
 * the timeout on its own and falls back to a default where Args passes the same text on.
 */
#include "internal/gui/request/request.hpp"

#include "internal/base/parse_float.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/switches/switches.hpp"

namespace vantrel::gui::request {
namespace {

constexpr double kDefaultLimit = 60;
constexpr double kMostLimit = 86400;

// A missing key gives false for a tick and an empty string for a text, and the map is left
// unchanged.
template <class Map>
auto valueOf(const Map& map, const std::string& key) -> typename Map::mapped_type {
  const auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

request::Control Option::Control() const {
  // A name the switch table does not know ends as Tick, since its row takes no value.
  const core::switches::Switch row = core::switches::Named(Switch);
  if (!row.TakesValue()) return Control::Tick;
  return row.Numeric ? Control::Seconds : Control::Line;
}

const std::vector<Option>& Offered() {
  // Built at the first call and kept for the whole run, so references to its entries stay valid.
  static const std::vector<Option> options{
      {"pac-url", "opt.pac", "opt.pac.hint", "opt.pac.example", 0},
      {"timeout", "opt.timeout", "opt.timeout.hint", "", 60},
      {"probe-timeout", "opt.layertimeout", "opt.layertimeout.hint", "", 10},
      {"redact", "opt.redact", "opt.redact.hint", "", 0},
  };
  return options;
}

const std::vector<Format>& SaveFormats() {
  static const std::vector<Format> formats{
      {"html", ".html", "save.html", "save.html.note"},
      {"md", ".md", "save.md", "save.md.note"},
      {"json", ".json", "save.json", "save.json.note"},
  };
  return formats;
}

std::vector<std::string> Request::Args() const {
  std::vector<std::string> args{"--json"};
  for (const Option& option : Offered()) {
    if (option.Control() == Control::Tick) {
      if (valueOf(Ticked, option.Switch)) args.push_back("--" + option.Switch);
      continue;
    }
    // The copy is made within this statement because valueOf returns a temporary that ends with
    // it.
    const std::string typed(base::TrimSpace(valueOf(Typed, option.Switch)));
    // Joined by "=", switch and value stay one argument even when the value holds blanks or starts
    // with a dash.
    if (!typed.empty()) args.push_back("--" + option.Switch + "=" + typed);
  }
  // Ends the switches, so an address such as -x is taken as an address.
  args.emplace_back("--");
  args.emplace_back(base::TrimSpace(Address));
  return args;
}

double Request::Limit() const {
  const std::string typed = valueOf(Typed, "timeout");
  const auto limit = base::ParseFloat(base::TrimSpace(typed));
  // NaN fails both comparisons, so it falls to the default too.
  if (!limit || !(*limit >= 0 && *limit <= kMostLimit)) return kDefaultLimit;
  return *limit;
}

bool Request::Ready() const { return !base::TrimSpace(Address).empty(); }

std::vector<std::string> SaveArgs(const Format& format, std::string_view path) {
  return {"--from=-", "--format=" + format.Value, "--out=" + std::string(path)};
}

}  // namespace vantrel::gui::request
