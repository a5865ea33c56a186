/*
 * Puts what each place holds into report findings. findingFor copies a lens into a report row,
 * picks the server that serves the target's scheme, judges the exception list through
 * bypassRulesOf and lets summaryOf turn those results into one sentence. divergenceFinding does
 * the same for the comparison between places. The helpers keep "absent" apart from "empty"
 * throughout, because an unread place and a place that names nothing are reported differently.
 */
#include <algorithm>

#include <fmt/format.h>

#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy {
namespace {

std::vector<std::string> caveatsOf(const Lens& lens) {
  std::vector<std::string> caveats;
  if (!lens.PACURL.empty()) {
    caveats.emplace_back(
        "this place names an automatic configuration script, and naming one is not proof that anything uses it");
  }
  // Only a definite Yes counts; any other value adds no caveat.
  if (lens.AutoDetect == Tristate::Yes) {
    caveats.emplace_back(
        "this place has automatic proxy discovery on, and vantrel does not perform that discovery, so a proxy found "
        "that way would not appear here");
  }
  // The slash test applies under the WinINET rule alone, because the caveat is about how that
  // stack treats its list.
  if (lens.Rule == Rule::WinINET && lens.Bypass.find('/') != std::string::npos) {
    caveats.emplace_back(
        "an entry of this exception list carries a path, and Microsoft documents such an entry as invalidating the "
        "whole list - so the exceptions below may not apply on this machine at all");
  }
  return caveats;
}

std::string summaryOf(const Lens& lens, const Target& t, bool selected,
                      const report::OptionalList<report::ProxyBypassRule>& rows) {
  const std::string place = lens.Stack.Meaning();
  const std::vector<report::ProxyBypassRule>& listed = report::Listed(rows);
  const auto excused =
      static_cast<std::size_t>(std::ranges::count_if(listed, [](const auto& r) { return r.Bypasses; }));
  // The check for more than zero keeps a lens without any judged rows out of this branch, where 0
  // of 0 would otherwise read as excused. With rows true, false, false, excused is 1 of 3 and the
  // next branch reports the disagreement.
  if (selected && excused > 0 && excused == listed.size()) {
    return fmt::format("{}: a proxy is named, and its exception list sends {} past it", place, describe(t));
  }
  if (selected && excused > 0) {
    return fmt::format(
        "{}: a proxy is named, and programs reading its exception list differently disagree about whether {} goes "
        "past it",
        place, describe(t));
  }
  // Reached when no reading excuses the target, and also when there is no exception list or none
  // of its readings answered.
  if (selected) return fmt::format("{}: a proxy applies to {}", place, describe(t));
  // Servers exist but serve other schemes: https=p:1 with an http target gives "1 proxy server(s)
  // named, none applying".
  if (lens.NamesAProxy()) {
    return fmt::format("{}: {} proxy server(s) named, none applying to {}", place, lens.Servers->size(), describe(t));
  }
  if (!lens.PACURL.empty()) {
    return fmt::format("{}: no proxy named directly, and an automatic configuration script to ask", place);
  }
  return fmt::format("{}: no proxy named at all", place);
}

report::ProxyServer serverRow(const Server& s) {
  return report::ProxyServer{
      .Protocol = s.Protocol, .Scheme = s.Scheme, .Address = s.Address, .CarriedCredentials = s.CarriedCredentials};
}

}  // namespace

std::string describe(const Target& t) { return t.Scheme.empty() ? t.Host : t.Scheme + "://" + t.Host; }

report::OptionalList<report::ProxyBypassRule> bypassRulesOf(const Lens& lens, const Target& t) {
  // Tests the flag rather than the text, so a list that is set but empty is still judged.
  if (!lens.BypassSet) return std::nullopt;
  // A place without a reading of its own holds a NO_PROXY list, read the
  // ways the environment's is.
  const std::vector<Rule> rules = lens.Rule.Empty() ? EnvironmentRules() : std::vector<Rule>{lens.Rule};
  std::vector<report::ProxyBypassRule> rows;
  for (const Rule& rule : rules) {
    // A reading that cannot give a verdict adds no row; it is not counted as a no.
    if (const base::Result<bool> direct = Bypasses(rule, lens.Bypass, t)) {
      rows.push_back(report::ProxyBypassRule{.Rule = rule.String(), .Bypasses = *direct});
    }
  }
  // A list that is present therefore has at least one row.
  if (rows.empty()) return std::nullopt;
  return rows;
}

bool bypassedEverywhere(const std::vector<report::ProxyBypassRule>& rows) {
  // all_of is true for an empty list, so without the first check a place with no judged exceptions
  // would count as bypassed.
  return !rows.empty() && std::ranges::all_of(rows, [](const auto& r) { return r.Bypasses; });
}

report::Finding findingFor(const Lens& lens, const Target& t) {
  report::ProxyStack body{.Stack = lens.Stack.String(), .Read = lens.Read, .Detail = lens.Detail};
  report::Finding f{.Kind = report::FindingKind::ProxyStack, .Source = report::Source::Detected};
  // Returns before the server list is created, so the report shows it as absent rather than as
  // naming no proxy.
  if (!lens.Read) {
    f.Summary = fmt::format("{} could not be read, so what it says about proxying is unknown", lens.Stack.Meaning());
    f.ProxyStack = std::move(body);
    return f;
  }
  const std::vector<Server> servers = lens.Servers.value_or(std::vector<Server>{});
  // Makes the list present even when there is nothing to put in it, which is how a read place that
  // names none is told from an unread one.
  body.Servers.emplace();
  std::ranges::transform(servers, std::back_inserter(*body.Servers), serverRow);
  const std::optional<Server> selected = ServerFor(servers, t.Scheme);
  if (selected) body.Selected = serverRow(*selected);
  body.Bypass = lens.Bypass;
  body.BypassSet = lens.BypassSet;
  body.PACURL = lens.PACURL;
  body.AutoDetect = lens.AutoDetect;
  body.BypassRules = bypassRulesOf(lens, t);
  body.Caveats = caveatsOf(lens);
  // Has to come before body is moved into the finding, since it reads the rules stored there.
  f.Summary = summaryOf(lens, t, selected.has_value(), body.BypassRules);
  f.ProxyStack = std::move(body);
  return f;
}

report::Finding divergenceFinding(const std::vector<Lens>& lenses, Divergence d) {
  std::vector<std::string> stacks;
  for (const Lens& lens : lenses) {
    // Unread places took no part in the comparison, so they are neither counted nor listed.
    if (lens.Read) stacks.push_back(lens.Stack.String());
  }
  report::Finding f{.Kind = report::FindingKind::StackDivergence,
                    .Summary = fmt::format("comparing {} place(s) this machine keeps proxy settings in: {}",
                                           stacks.size(), d.Meaning()),
                    .Source = report::Source::Derived};
  // The summary above has already used the size of stacks, so the names can be moved out here;
  // moving them earlier would make the count wrong.
  f.StackDivergence = report::StackDivergence{.Class = d.String(), .Stacks = std::move(stacks)};
  return f;
}

}  // namespace vantrel::core::proxy
