#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "internal/adapter/pac/fetch.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/base/parse_float.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/switches/switches.hpp"

namespace vantrel::app::cli {
namespace {

constexpr int kLongestBudgetSeconds = 86400;

bool isNumeric(std::string_view name) { return core::switches::Named(name).Numeric; }

std::optional<Fault> checkBudget(std::string_view spelling, double seconds) {
  if (std::isnan(seconds) || std::isinf(seconds)) {
    return ConfigFault(
        "{} is not a number of seconds. Give a value between 0 and {}, where 0 means no limit",
        spelling, kLongestBudgetSeconds);
  }
  if (seconds < 0) {
    return ConfigFault("{} is negative. Give a value between 0 and {}, where 0 means no limit",
                       spelling, kLongestBudgetSeconds);
  }
  if (seconds > 0 && seconds < core::switches::kMinimumSeconds) {
    return ConfigFault(
        "{} is shorter than a millisecond, which is too short to be honoured - it would round "
        "down to no limit at all. Give 0 if that is what you want, or at least {}",
        spelling, base::FormatG(core::switches::kMinimumSeconds));
  }
  if (seconds > kLongestBudgetSeconds) {
    return ConfigFault(
        "{} is longer than a day. Give a value between 0 and {}, where 0 means no limit", spelling,
        kLongestBudgetSeconds);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Fault> CheckNumericValue(std::string_view name, std::string_view value) {
  if (!isNumeric(name) || base::ParseFloat(value)) return std::nullopt;
  if (value.find(',') == std::string_view::npos) {
    return UsageFault("--{} was given {}, which is not a number of seconds", name,
                      base::Quote(value));
  }
  std::string dotted(value);
  std::ranges::replace(dotted, ',', '.');
  return UsageFault("--{} was given {}. {} reads a dot as the decimal point, so write --{} {}",
                    name, base::Quote(value), kProgram, name, dotted);
}

std::optional<Fault> Options::CheckMetaSwitches() const {
  std::vector<std::string> asked;
  if (showHelp) asked.push_back("--help");
  if (showVersion) asked.push_back("--version");
  if (showLicense) asked.push_back("--license");
  if (asked.size() < 2) return std::nullopt;
  return ConfigFault(
      "{} each print something different and only one of them can be answered. Use one",
      fmt::join(asked, " and "));
}

std::optional<Fault> Options::Check() {
  if (Given("from")) return CheckFrom();
  if (target.empty()) {
    return UsageFault("no URL was given. {} needs to know what to diagnose, for example: {} {}",
                      kProgram, kProgram, kExampleAddress);
  }
  if (auto fault = CheckFormat()) return fault;
  if (auto fault = CheckContainers()) return fault;
  if (auto fault = CheckChannels()) return fault;
  if (auto fault = CheckBudgets()) return fault;
  if (auto fault = CheckOut()) return fault;
  return CheckPACScript();
}

std::optional<Fault> Options::CheckFormat() {
  const auto& formats = core::switches::Formats();
  if (std::ranges::find(formats, format) == formats.end()) {
    return UsageFault("unknown format {}. Accepted: {}", base::Quote(format),
                      fmt::join(formats, ", "));
  }
  if (jsonAlias) {
    if (formatSet && format != "json") {
      return ConfigFault(
          "--json and --format {} ask for two different formats. Use one of them, or --format "
          "json",
          format);
    }
    format = "json";
  }
  return std::nullopt;
}

std::optional<Fault> Options::CheckContainers() const {
  if (!in.empty() && !image.empty()) {
    return ConfigFault("--in and --image both name somewhere to run. Use one of them");
  }
  if (!compare.empty() && in.empty() && image.empty()) {
    return ConfigFault("--compare has nothing to compare the host against. Add --in or --image");
  }
  const char* asked = !in.empty() ? "--in" : !image.empty() ? "--image" : nullptr;
  if (asked == nullptr) return std::nullopt;
  return ConfigFault(
      "{} cannot be satisfied: container diagnosis is not built yet. Run {} against a URL from "
      "this machine instead",
      asked, kProgram);
}

std::optional<Fault> Options::CheckChannels() const {
  if (quiet && verbose) {
    return ConfigFault(
        "--quiet and --verbose ask for opposite amounts of logging. Use one of them");
  }
  return std::nullopt;
}

std::optional<Fault> Options::CheckBudgets() const {
  if (auto fault = checkBudget("--timeout", timeout)) return fault;
  return checkBudget("--probe-timeout", probeTimeout);
}

std::optional<Fault> Options::CheckOut() const {
  if (out.empty()) {
    return ConfigFault("--out was given no path. Use a file name, or a single dash for standard "
                       "output");
  }
  return std::nullopt;
}

std::optional<Fault> Options::CheckPACScript() const {
  if (pacURLSet && pacURL.empty()) {
    return ConfigFault(
        "--pac-url was given no address. Leave it out to read only what this machine names");
  }
  if (pacURL.empty()) return std::nullopt;
  if (auto place = adapter::pac::Target(pacURL); !place) {
    return ConfigFault("--pac-url was given an address vantrel cannot fetch a script from: {}",
                       place.error());
  }
  return std::nullopt;
}

}  // namespace vantrel::app::cli
