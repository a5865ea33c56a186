/*
 * Reads command-line switches into variables registered beforehand. Bool, Text and Number store a
 * typed pointer under the switch's name; Read then walks the arguments, splits each into name and
 * value, and lets store convert the value and write through the pointer. Registration has to come
 * first, as an unregistered name is a fault. Values are written as they are met, so a later fault
 * leaves the earlier ones in place.
 */
#include "internal/app/cli/switch_reader.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "internal/base/parse_float.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::app::cli {

std::optional<bool> ParseBool(std::string_view text) {
  static constexpr std::string_view kTrue[] = {"1", "t", "T", "true", "TRUE", "True"};
  static constexpr std::string_view kFalse[] = {"0", "f", "F", "false", "FALSE", "False"};
  if (std::ranges::find(kTrue, text) != std::end(kTrue)) return true;
  if (std::ranges::find(kFalse, text) != std::end(kFalse)) return false;
  return std::nullopt;
}

void SwitchReader::Bool(std::string name, bool* field) { switches_[std::move(name)] = field; }
void SwitchReader::Text(std::string name, std::string* field) {
  switches_[std::move(name)] = field;
}
void SwitchReader::Number(std::string name, double* field) { switches_[std::move(name)] = field; }

bool SwitchReader::Knows(std::string_view name) const { return switches_.contains(name); }

bool SwitchReader::TakesValue(std::string_view name) const {
  auto it = switches_.find(name);
  // An unknown name gives false, the same answer as a boolean switch; Knows tells the two apart.
  return it != switches_.end() && !std::holds_alternative<bool*>(it->second);
}

std::expected<std::vector<std::string>, std::string> SwitchReader::Read(
    const std::vector<std::string>& args) {
  auto left = [&args](std::size_t from) {
    return std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(from), args.end());
  };
  for (std::size_t i = 0; i < args.size();) {
    const std::string& s = args[i];
    if (s.size() < 2 || s[0] != '-') return left(i);
    std::size_t dashes = 1;
    if (s[1] == '-') {
      if (s.size() == 2) return left(i + 1);  // "--" ends the switches
      dashes = 2;
    }
    std::string name = s.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return std::unexpected(fmt::format("bad flag syntax: {}", s));
    }
    ++i;
    bool hasValue = false;
    std::string value;
    // Splits at the first "=", so "text=a=b" gives the name "text" and the value "a=b". The search
    // can start at 1 because a leading "=" was refused above.
    if (std::size_t eq = name.find('=', 1); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      hasValue = true;
    }
    auto it = switches_.find(name);
    if (it == switches_.end()) {
      return std::unexpected(fmt::format("flag provided but not defined: -{}", name));
    }
    // The next argument is taken whatever it looks like, even "-x" or "--". A boolean switch
    // leaves it alone, so "-flag false" sets the flag to true and stops at "false".
    if (!std::holds_alternative<bool*>(it->second) && !hasValue && i < args.size()) {
      value = args[i++];
      hasValue = true;
    }
    if (auto fault = store(name, it->second, hasValue, value)) return std::unexpected(*fault);
    // A repeated switch overwrites its value but keeps its first place in the list. The list is
    // not cleared between calls to Read.
    if (std::ranges::find(set_, name) == set_.end()) set_.push_back(name);
  }
  return std::vector<std::string>{};
}

std::optional<std::string> SwitchReader::store(const std::string& name, const Field& field,
                                               bool hasValue, const std::string& value) {
  if (bool* const* b = std::get_if<bool*>(&field)) {
    std::optional<bool> v = hasValue ? ParseBool(value) : true;
    if (!v) return fmt::format("invalid boolean value {} for -{}: parse error", base::Quote(value), name);
    **b = *v;
    return std::nullopt;
  }
  if (!hasValue) return fmt::format("flag needs an argument: -{}", name);
  if (std::string* const* t = std::get_if<std::string*>(&field)) {
    **t = value;
    return std::nullopt;
  }
  std::expected<double, base::NumberFault> v = base::ParseFloat(value);
  if (!v) {
    return fmt::format("invalid value {} for flag -{}: {}", base::Quote(value), name,
                       v.error() == base::NumberFault::Range ? "value out of range" : "parse error");
  }
  *std::get<double*>(field) = *v;
  return std::nullopt;
}

}  // namespace vantrel::app::cli
