/*
 * Starts child programs, either with the environment left unspecified or with chosen variables
 * taken out of this process's own. Without returns a Runner that holds the names, and each run of
 * it copies and filters the environment before handing it to Start.
 */
#include <strings.h>

#include <algorithm>
#include <string_view>

#include "internal/adapter/probe/runner.hpp"

extern char** environ;

namespace vantrel::adapter::probe {
namespace {

std::string_view nameOf(std::string_view entry) {
  if (entry.empty()) return entry;
  // The search starts at the second character, so a leading '=' belongs to the name: "=C:=C:\dir"
  // gives "=C:", and "PATH=/bin" gives "PATH".
  const std::size_t eq = entry.find('=', 1);
  return eq == std::string_view::npos ? entry : entry.substr(0, eq);
}

bool sameName(std::string_view a, std::string_view b) {
  // Case is ignored, so http_proxy also removes HTTP_PROXY. The sizes are compared first, so a
  // mere prefix does not match.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& environment,
                                            const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& entry : environment) {
    const std::string_view name = nameOf(entry);
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return sameName(name, n); }))
      kept.push_back(entry);
  }
  return kept;
}

Runner Without(std::vector<std::string> names) {
  return [names = std::move(names)](const base::Context& ctx, const std::string& executable,
                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> ours;
    // The environment is read at each run, not when the Runner is made, so later changes to it are
    // seen.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) ours.emplace_back(*e);
    return Start(ctx, EnvironmentWithout(ours, names), executable, arguments);
  };
}

base::Result<Output> Run(const base::Context& ctx, const std::string& executable,
                         const std::vector<std::string>& arguments) {
  return Start(ctx, std::nullopt, executable, arguments);
}

}  // namespace vantrel::adapter::probe
