/*
 * Reduces the answers of all readings to one count per program and words the result as a single
 * check. Agreement calls ProgramsOf for the counts, passes when they all fall on one side, and
 * otherwise warns with a sentence joined from parts.
 */
#include <fmt/format.h>

#include <map>

#include "internal/tool/noproxy/asked.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::noproxy {
namespace {

using core::status::Status;

std::string_view verb(int count) { return count == 1 ? "goes" : "go"; }

// The parts of the disagreement sentence; the first one carries the total.
std::vector<std::string> parts(const Programs& p) {
  std::vector<std::string> out;
  // Whichever part comes first says "of the N", so later parts can be short: "5 of the 7 go to it
  // directly", then "1 through the proxy".
  if (p.direct > 0) {
    out.push_back(fmt::format("{} of the {} {} to it directly", p.direct, p.total, verb(p.direct)));
  }
  if (p.proxied > 0) {
    out.push_back(out.empty() ? fmt::format("{} of the {} {} to it through the proxy", p.proxied,
                                            p.total, verb(p.proxied))
                              : fmt::format("{} through the proxy", p.proxied));
  }
  if (p.mixed > 0) {
    out.push_back(out.empty()
                      ? fmt::format("for {} of the {} it depends on the release", p.mixed, p.total)
                      : fmt::format("for {} it depends on the release", p.mixed));
  }
  return out;
}

}  // namespace

Programs ProgramsOf(const Asked& asked) {
  struct Seen {
    bool direct = false;
    bool proxied = false;
  };
  // Readings with the same ProgramKey share one entry. A program with one direct and one proxied
  // reading sets both flags and counts as mixed, so direct, proxied and mixed add up to total.
  std::map<std::string, Seen> seen;
  for (const Answer& a : asked.answers) {
    Seen& s = seen[a.rule.ProgramKey()];
    (a.decision.Direct ? s.direct : s.proxied) = true;
  }
  Programs p{.total = static_cast<int>(seen.size())};
  for (const auto& [key, s] : seen) {
    if (s.direct && s.proxied) {
      ++p.mixed;
    } else if (s.direct) {
      ++p.direct;
    } else {
      ++p.proxied;
    }
  }
  return p;
}

std::string ShownHost(const Asked& asked) {
  const std::string& host = asked.address.target.Host;
  // ReadAddress lets a colon into the host only for an IPv6 address, so a colon is enough to tell
  // that brackets are needed.
  return host.find(':') == std::string::npos ? host : "[" + host + "]";
}

spec::Check Agreement(const Asked& asked) {
  const Programs p = ProgramsOf(asked);
  const std::string host = ShownHost(asked);
  // A mixed program rules out both passing sentences, even when every other program agrees.
  if (p.proxied == 0 && p.mixed == 0) {
    return {"agreement", Status::Pass,
            fmt::format("Every program that reads NO_PROXY goes to {} directly, without the proxy.",
                        host)};
  }
  if (p.direct == 0 && p.mixed == 0) {
    return {"agreement", Status::Pass,
            fmt::format("Every program that reads NO_PROXY goes to {} through the proxy.", host)};
  }
  return {"agreement", Status::Warn,
          fmt::format("The programs disagree about {}: {}.", host, prose::List(parts(p)))};
}

}  // namespace vantrel::tool::noproxy
