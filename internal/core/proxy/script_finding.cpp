/*
 * Turns the evaluation of one PAC script into a report finding. scriptFinding copies the answer
 * into the report body, then adds the caveats and a one-sentence summary. firstUsable picks the
 * directive a client would act on; the summary, the caveats, the selected row and settled all ask
 * it, so they cannot disagree about which entry counts. settled tells whether the answer stands
 * without doubt about the names the script looked up.
 */
#include <algorithm>

#include <fmt/format.h>

#include "internal/base/peer_text.hpp"
#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy {
namespace {

// The directive list may be absent. The static empty vector lets this return a reference either
// way, so callers can loop over it without a check.
const std::vector<pac::Directive>& directivesOf(const script& s) {
  static const std::vector<pac::Directive> none;
  return s.answer.Result.Directives ? *s.answer.Result.Directives : none;
}

report::PACDirective directiveRow(const pac::Directive& d) {
  return report::PACDirective{.Kind = d.Kind, .Endpoint = d.Endpoint, .Recognised = d.Recognised};
}

// The checks are independent, so one script can collect several caveats, in this fixed order. They
// also run for a script that was not fetched, where the dropped login may be the reason.
std::vector<std::string> caveatsOfScript(const script& s) {
  const pac::Result& r = s.answer.Result;
  std::vector<std::string> caveats;
  if (s.carried) {
    caveats.emplace_back(
        "this address named a user and a password; vantrel dropped them and did not send them, so a script behind "
        "a login will not have been fetched");
  }
  if (r.Unanswered && !r.Unanswered->empty()) {
    std::string names;
    // The separator goes in only once names holds something, so a and b become "a, b" with no
    // comma at either end.
    for (const std::string& n : *r.Unanswered) names += (names.empty() ? "" : ", ") + n;
    caveats.push_back(fmt::format(
        "this script called {}, and this run had nothing behind those, so it was answered as though the names did "
        "not resolve and its answer may not be the one a browser would get",
        names));
  }
  if (r.LookupsExhausted) {
    caveats.emplace_back(
        "this script asked about more distinct names than one evaluation may resolve, so the ones past that point "
        "were answered as though they did not resolve, and its answer may not be the one a browser would get");
  }
  if (r.UsedClock) {
    caveats.emplace_back(
        "this script decided by asking what day or time it is, so this is the answer for the moment this run was "
        "taken and a run at another hour may get a different one");
  }
  if (r.UsedRandomness) {
    caveats.emplace_back(
        "this script chose with Math.random, so this is one of the answers a client could get rather than the only "
        "one");
  }
  if (r.LookupsFailed) {
    caveats.emplace_back(
        "this script asked about a name no resolver on this machine gave a usable answer about, so it was answered "
        "as though the name did not resolve, and its answer may not be the one a browser would get");
  }
  // This is said only when the script returned entries and none is usable; an empty list gets no
  // caveat here, though the summary still says there is nothing to follow.
  if (!directivesOf(s).empty() && !firstUsable(s)) {
    caveats.emplace_back(
        "none of the entries this script returned is one a client can follow - a keyword vantrel knows, with the "
        "address it needs - so it names nothing to act on");
  }
  return caveats;
}

// The cases run from the earliest failure to the latest: not fetched, no usable outcome, a usable
// directive, none. The evaluation result is read only once the fetch is known to have worked.
std::string summaryOfScript(const script& s, const Target& t) {
  const std::string head = "the PAC script at " + s.url;
  if (!s.answer.Fetched) return head + " could not be fetched, so what it says about " + describe(t) + " is unknown";
  if (s.answer.Result.Outcome != pac::Outcome::Answered) {
    return head + " was fetched and gave no usable answer for " + describe(t) + ": " + s.answer.Result.Detail;
  }
  if (const std::optional<pac::Directive> d = firstUsable(s)) {
    // Only the first usable directive counts, so "DIRECT" followed by a proxy is still reported as
    // going past every proxy.
    if (d->Kind == "DIRECT") return head + " sends " + describe(t) + " past every proxy this machine names";
    return head + " sends " + describe(t) + " through a proxy of its own choosing";
  }
  return head + " answered for " + describe(t) + " with nothing a client can follow";
}

}  // namespace

// Unusable entries are stepped over and the first usable one in the script's own order wins. It is
// returned as a copy, so it does not depend on how long the script lives.
std::optional<pac::Directive> firstUsable(const script& s) {
  const std::vector<pac::Directive>& directives = directivesOf(s);
  const auto it = std::ranges::find_if(directives, [](const pac::Directive& d) { return d.Usable(); });
  if (it == directives.end()) return std::nullopt;
  return *it;
}

// Stricter than having an answer: a single name left unresolved for want of a resolver, an
// exhausted lookup limit or a failed lookup is enough to say no. Use of the clock or of randomness
// does not count against it.
bool settled(const script& s) {
  const pac::Result& r = s.answer.Result;
  return s.answer.Fetched && r.Outcome == pac::Outcome::Answered && (!r.Unanswered || r.Unanswered->empty()) &&
         !r.LookupsExhausted && !r.LookupsFailed && firstUsable(s).has_value();
}

report::Finding scriptFinding(const script& s, const Target& t) {
  report::PACScript body{.URL = s.url, .NamedBy = s.namedBy, .Fetched = s.answer.Fetched, .Detail = s.answer.Detail};
  if (s.answer.Fetched) {
    const pac::Result& r = s.answer.Result;
    // Once the script was fetched, the detail of its evaluation replaces the detail of the fetch
    // set above.
    body.Detail = r.Detail;
    body.Outcome = r.Outcome.String();
    // What the script returned and asked about is its own to choose.
    body.Answer = base::CapPeerText(r.Raw);
    if (r.Directives) {
      // Creating the list only here keeps "no list" apart from "an empty list" in the report;
      // Asked below does the same.
      body.Directives.emplace();
      std::ranges::transform(*r.Directives, std::back_inserter(*body.Directives), directiveRow);
    }
    if (const std::optional<pac::Directive> d = firstUsable(s)) body.Selected = directiveRow(*d);
    if (r.Asked) {
      body.Asked.emplace();
      std::ranges::transform(*r.Asked, std::back_inserter(*body.Asked),
                             [](const std::string& name) { return base::CapPeerText(name); });
    }
  }
  body.Caveats = caveatsOfScript(s);
  report::Finding f{
      .Kind = report::FindingKind::PACScript, .Summary = summaryOfScript(s, t), .Source = report::Source::Detected};
  f.PACScript = std::move(body);
  return f;
}

}  // namespace vantrel::core::proxy
