// What the start form holds, turned into the command line of one diagnosis
// by vantrel, and the small tables the window offers: the options of the
// start form and the save formats. Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::gui::request {

// What the user typed; switch names are written without dashes.
struct Request {
  std::string Address{};                  // as typed, untrimmed
  std::map<std::string, bool> Ticked{};   // the tick boxes
  std::map<std::string, std::string> Typed{};  // the entry boxes, as typed

  // --json, the options in the order of Offered, "--" and the trimmed
  // address. Typed values are passed on unchecked: vantrel refuses what it
  // does not accept.
  std::vector<std::string> Args() const;
  // The run's time limit in seconds: the typed timeout, or 60 when that is
  // empty, not a number, negative or above 86400. 0 means no limit.
  double Limit() const;
  // The address is not blank.
  bool Ready() const;
};

// How the start form asks for one option.
enum class Control : int {
  Tick = 0,     // a tick box
  Line = 1,     // a one-line entry
  Seconds = 2,  // a number entry followed by the unit word
};

struct Option {
  std::string Switch{};
  std::string Label{};    // message keys
  std::string Hint{};
  std::string Example{};  // empty when none
  std::int64_t Default = 0;  // seconds shown as the placeholder of a Seconds control

  // Read from the switch table: Seconds for a numeric switch with a value,
  // Line for another one with a value, Tick otherwise.
  request::Control Control() const;
};

// The options of the start form, in the order shown.
const std::vector<Option>& Offered();

struct Format {
  std::string Value{};   // the word given to --format
  std::string Ending{};  // with its dot
  std::string Name{};    // message keys
  std::string Note{};
};

// html, md, json, in the order the save dialog offers them.
const std::vector<Format>& SaveFormats();

// The argument list of a save: --from=-, --format=<value>, --out=<path>.
std::vector<std::string> SaveArgs(const Format& format, std::string_view path);

}  // namespace vantrel::gui::request
