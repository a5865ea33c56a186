// git's GIT_CONFIG_COUNT, GIT_CONFIG_KEY_n and GIT_CONFIG_VALUE_n: the count
// is the input before its first NUL byte and the pieces after it the keys
// and values in turn. Either the pairs are read, each exactly as set and in
// order, or none is and a sentence says why in one line.
#include <map>

#include "internal/adapter/probe/git/environment.hpp"
#include "tests/fuzz/property.hpp"

namespace git = vantrel::adapter::probe::git;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [count, rest] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  std::map<std::string, std::string, std::less<>> vars{{"GIT_CONFIG_COUNT", std::string(count)}};
  std::vector<std::string> pieces;
  while (!rest.empty()) {
    const auto [piece, after] = vantrel::fuzz::SplitAt(rest, '\0');
    const std::size_t n = pieces.size();
    vars[(n % 2 == 0 ? "GIT_CONFIG_KEY_" : "GIT_CONFIG_VALUE_") + std::to_string(n / 2)] = std::string(piece);
    pieces.emplace_back(piece);
    rest = after;
  }
  const git::Environment env = git::EnvironmentFrom(
      [&vars](std::string_view name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
      },
      "linux");
  if (!env.CommandsBroken.empty()) {
    Require(env.Commands.empty(), "pairs that cannot be read give none");
    Require(env.CommandsBroken.starts_with("GIT_CONFIG_COUNT is "), "a broken count names the variable",
            env.CommandsBroken);
    Require(env.CommandsBroken.find_first_of("\r\n") == std::string::npos, "why is one line",
            env.CommandsBroken);
    return 0;
  }
  Require(env.Commands.size() <= pieces.size() / 2, "only pairs that are set are read");
  for (std::size_t i = 0; i < env.Commands.size(); ++i) {
    Require(env.Commands[i].Key == pieces[2 * i] && env.Commands[i].Value == pieces[2 * i + 1],
            "a pair is read exactly as set, in order", env.Commands[i].Key);
  }
  return 0;
}
