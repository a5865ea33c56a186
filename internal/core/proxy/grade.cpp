/*
 * Grades what the settings places and scripts together say about one target, as a status, a reason
 * and a sentence. The lenses and scripts are first boiled down to counts, and gradeOf uses those
 * to rule out the uncertain cases in turn: nothing readable, nothing named, nothing settled,
 * something left open. Only when no script is open and discovery is off does settledAnswer compare
 * the sources with each other. The order of these checks matters, since later steps and their
 * wording rely on what earlier ones excluded.
 */
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "internal/core/proxy/bypass.hpp"
#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy {
namespace {

// The reason an evaluation that ended this way leaves the layer with.
const std::map<std::string, status::Reason>& scriptReasons() {
  static const std::map<std::string, status::Reason> reasons{
      {pac::Outcome::Malformed.String(), status::Reason::UnrecognizedOutput},
      {pac::Outcome::TimeLimit.String(), status::Reason::Timeout},
      {pac::Outcome::MemoryCeiling.String(), status::Reason::LimitExceeded},
      {pac::Outcome::StackLimit.String(), status::Reason::LimitExceeded},
      {pac::Outcome::TooLarge.String(), status::Reason::LimitExceeded},
      {pac::Outcome::EvaluatorFailed.String(), status::Reason::ProbeError},
      {pac::Outcome::NoAnswer.String(), status::Reason::Undetermined},
  };
  return reasons;
}

// The scripts split into answered and open, while total minus readable is the number of places
// that refused. The two flags are drawn from readable lenses only.
struct counts {
  std::size_t total = 0, readable = 0, answered = 0, open = 0;
  bool named = false, discovery = false;
};

counts countOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts) {
  counts c;
  c.total = lenses.size();
  for (const Lens& lens : lenses) {
    if (!lens.Read) continue;
    ++c.readable;
    c.named = c.named || lens.NamesAProxy();
    c.discovery = c.discovery || lens.AutoDetect == Tristate::Yes;
  }
  // Both arms are fields of the same type, so the conditional yields the field itself and the
  // increment lands on the right one.
  for (const script& s : scripts) ++(settled(s) ? c.answered : c.open);
  return c;
}

// A single refused place is enough to turn a pass into an unknown, because it might hold a proxy.
// With 4 of 5 places readable, the text says 1 of its 5 places refused.
grade nothingNamed(const counts& c) {
  if (c.readable < c.total) {
    return {status::Status::Unknown, status::Reason::Undetermined,
            fmt::format("no place this machine could read names a proxy, an automatic configuration script or "
                        "automatic discovery, but {} of its {} places refused to be read - so a proxy may still apply "
                        "to this URL and this run did not establish which",
                        c.total - c.readable, c.total)};
  }
  return {status::Status::Pass, {},
          "no place this machine keeps proxy settings in names a proxy, an automatic configuration script or "
          "automatic discovery, so a program that follows these settings reaches this URL directly"};
}

// Only the first open script decides the reason. Undetermined covers the rest: no open script at
// all, which happens when only discovery is unresolved, a script that was not fetched and so has
// no outcome to look up, and an outcome absent from the table.
status::Reason openReason(const std::vector<script>& scripts) {
  const auto open = std::ranges::find_if(scripts, [](const script& s) { return !settled(s); });
  if (open == scripts.end() || !open->answer.Fetched) return status::Reason::Undetermined;
  const auto reason = scriptReasons().find(open->answer.Result.Outcome.String());
  return reason == scriptReasons().end() ? status::Reason::Undetermined : reason->second;
}

// Needs an open script or discovery to be on; the last return takes discovery for granted once no
// script is open.
std::string unresolved(const counts& c) {
  if (c.open > 0 && c.discovery) {
    return "this machine both points at an automatic configuration script this run did not settle and has automatic "
           "proxy discovery on, which this run did not perform";
  }
  if (c.open > 0) {
    return "this machine points at an automatic configuration script this run did not settle, and the row below "
           "says why";
  }
  return "this machine has automatic proxy discovery on, which this run did not perform";
}

// Describes the first settled script only. An empty result means none settled, and settledAnswer
// uses that to move on to the lenses.
std::string scriptOutcome(const std::vector<script>& scripts, const Target& t) {
  const auto first = std::ranges::find_if(scripts, settled);
  if (first == scripts.end()) return "";
  if (firstUsable(*first)->Kind == "DIRECT") return "it sends " + describe(t) + " past every proxy this machine names";
  return "it sends " + describe(t) + " through a proxy of its own choosing, named in the row below";
}

// The way and endpoint of a script's first usable entry, so that PROXY and
// HTTP to one proxy read alike.
std::string choiceOf(const script& s) {
  // A script without a usable entry falls back to a default directive, so it can still be
  // compared.
  const pac::Directive d = firstUsable(s).value_or(pac::Directive{});
  // PROXY P1:80 and HTTP p1:80 both come out as "http p1:80", whereas an HTTPS entry for the same
  // endpoint stays different.
  const std::string way = d.Kind == "HTTP" || d.Kind == "PROXY" ? "http" : d.Kind == "HTTPS" ? "https" : d.Kind;
  return way + " " + lower(d.Endpoint);
}

// Comparing neighbours is enough, since if every neighbouring pair matches then all match. With no
// script or just one, the loop never runs.
bool scriptsDisagree(const std::vector<script>& scripts) {
  for (std::size_t i = 1; i < scripts.size(); ++i) {
    if (choiceOf(scripts[i]) != choiceOf(scripts[i - 1])) return true;
  }
  return false;
}

// Called only when every script is settled and discovery is off. Both kinds of disagreement are
// tested before any pass is returned, so a script's answer does not hide settings that conflict.
grade settledAnswer(const std::vector<Lens>& lenses, const std::vector<script>& scripts, const counts& c,
                    const Target& t) {
  if (scriptsDisagree(scripts)) {
    return {status::Status::Warn, {},
            "this machine points at more than one automatic configuration script, and they do not send " +
                describe(t) + " the same way - so two programs on it will do different things with the same URL"};
  }
  // When compared is false there was nothing to weigh, so divergence is ignored and the last
  // return applies.
  const auto [divergence, compared] = Compare(lenses);
  if (compared && (divergence == Divergence::OneSided || divergence == Divergence::Conflicting)) {
    return {status::Status::Warn, {},
            fmt::format("this machine's proxy settings do not agree with each other: {} - so two programs on it will "
                        "do different things with the same URL",
                        divergence.Meaning())};
  }
  if (std::string outcome = scriptOutcome(scripts, t); !outcome.empty()) {
    return {status::Status::Pass, {}, "an automatic configuration script decides this URL: " + outcome};
  }
  if (compared) {
    return {status::Status::Pass, {},
            fmt::format("all {} readable places this machine keeps proxy settings in say the same thing: {}",
                        c.readable, divergence.Meaning())};
  }
  return {status::Status::Pass, {},
          fmt::format("this machine keeps proxy settings in {} readable place, so there was nothing to compare it "
                      "against and it is the whole of what this machine says",
                      c.readable)};
}

}  // namespace

grade gradeOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts, const Target& t) {
  const counts c = countOf(lenses, scripts);
  // Comes before the script counts are looked at, so with no readable place even an answered
  // script leaves the result unknown.
  if (c.readable == 0) {
    return {status::Status::Unknown, status::Reason::Undetermined,
            fmt::format("all {} of this machine's proxy configuration places refused to be read, so which proxy "
                        "applies here was not established",
                        c.total)};
  }
  if (!c.named && c.answered == 0 && !c.discovery && c.open == 0) return nothingNamed(c);
  // The line above took the case with nothing pending, so here a script is open or discovery is
  // on, as unresolved requires.
  if (!c.named && c.answered == 0) {
    return {status::Status::Unknown, openReason(scripts),
            "no place names a proxy directly, and " + unresolved(c) +
                " - so a proxy may still apply to this URL and this run did not establish which"};
  }
  // Something is known by now, either a named proxy or an answered script, so a loose end lowers
  // the result to a warning and not to unknown. One named proxy plus one open script lands here.
  if (c.discovery || c.open > 0) {
    // An answered script is reported in preference to a named proxy when both exist.
    const std::string known = c.answered > 0
                                  ? "an automatic configuration script decides this URL: " + scriptOutcome(scripts, t)
                                  : "this machine names a proxy";
    return {status::Status::Warn, {},
            known + ", and " + unresolved(c) + " - so what is listed below may not be the whole answer"};
  }
  return settledAnswer(lenses, scripts, c, t);
}

}  // namespace vantrel::core::proxy
