/*
 * Takes one snapshot of the variables git is steered by. EnvironmentFrom asks the lookup for each
 * name and keeps unset apart from empty wherever the field is a Variable. The numbered pairs go
 * through CommandsFrom, which yields either the full list or a sentence on why git stops, not
 * both.
 */
#include "internal/adapter/probe/git/environment.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "internal/base/quote.hpp"

namespace vantrel::adapter::probe::git {
namespace {

Variable Read(const core::machine::Lookup& lookup, std::string_view name) {
  std::optional<std::string> value = lookup(name);
  if (!value) return {};
  return Variable{std::move(*value), true};
}

// git reads the count with strtoul and refuses anything past INT_MAX, so
// leading white space and one "+" pass and nothing may follow the digits.
std::optional<std::int64_t> CountOf(std::string_view value) {
  // An empty count is zero pairs, while white space alone is refused below.
  if (value.empty()) return 0;
  std::size_t at = value.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string_view::npos) return std::nullopt;
  if (value[at] == '+') ++at;
  if (at == value.size()) return std::nullopt;
  std::int64_t count = 0;
  for (; at < value.size(); ++at) {
    const char c = value[at];
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
    // Tested after every digit, so a long run of digits is refused before the 64-bit count could
    // overflow. 2147483647 passes and 2147483648 does not.
    if (count > INT32_MAX) return std::nullopt;
  }
  return count;
}

// When broken is not empty, commands is empty.
struct Pairs {
  std::vector<Command> commands;
  std::string broken;
};

Pairs CommandsFrom(const core::machine::Lookup& lookup) {
  const std::optional<std::string> raw = lookup("GIT_CONFIG_COUNT");
  // Without a count the numbered variables are ignored, even if they are set.
  if (!raw) return {};
  const std::optional<std::int64_t> count = CountOf(*raw);
  if (!count) {
    return {{}, fmt::format("GIT_CONFIG_COUNT is {}, which git does not read as a count, and it stops there",
                            base::Quote(*raw))};
  }
  Pairs pairs;
  for (std::int64_t n = 0; n < *count; ++n) {
    std::optional<std::string> key = lookup(fmt::format("GIT_CONFIG_KEY_{}", n));
    std::optional<std::string> value = lookup(fmt::format("GIT_CONFIG_VALUE_{}", n));
    // An empty key or value is still set and passes. With a count of 3 and only pairs 0 and 1 set,
    // n = 2 ends here and the two pairs already collected are dropped.
    if (!key || !value) {
      return {{}, fmt::format("GIT_CONFIG_COUNT is {} and pair {} of it is not set, and git stops there", *count, n)};
    }
    pairs.commands.push_back(Command{std::move(*key), std::move(*value)});
  }
  return pairs;
}

}  // namespace

Environment EnvironmentFrom(const core::machine::Lookup& lookup, std::string platform) {
  Environment env;
  env.Platform = std::move(platform);
  env.CAInfo = Read(lookup, "GIT_SSL_CAINFO");
  env.CAPath = Read(lookup, "GIT_SSL_CAPATH");
  // Only the existence counts, so an empty value turns this on as well.
  env.NoVerify = Read(lookup, "GIT_SSL_NO_VERIFY").Set;
  env.Home = Read(lookup, "HOME");
  env.HomeDrive = Read(lookup, "HOMEDRIVE");
  env.HomePath = Read(lookup, "HOMEPATH");
  env.UserProfile = Read(lookup, "USERPROFILE");
  env.SystemRoot = Read(lookup, "SystemRoot");
  // Keeps the value alone, so unset and empty become the same here.
  env.XDGConfigHome = Read(lookup, "XDG_CONFIG_HOME").Value;
  env.GlobalConfig = Read(lookup, "GIT_CONFIG_GLOBAL");
  env.SystemConfig = Read(lookup, "GIT_CONFIG_SYSTEM");
  env.NoSystem = Read(lookup, "GIT_CONFIG_NOSYSTEM");
  Pairs pairs = CommandsFrom(lookup);
  env.Commands = std::move(pairs.commands);
  env.CommandsBroken = std::move(pairs.broken);
  env.Parameters = Read(lookup, "GIT_CONFIG_PARAMETERS").Value;
  return env;
}

}  // namespace vantrel::adapter::probe::git
