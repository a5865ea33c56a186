/*
 * Looks the name up once through the system view and turns the answer into one finding. AskSystem
 * takes its limit and context from the same helpers as the direct queries, calls the lookup, and
 * has SystemFinding build the row. ViaPlatform steers the wording and the row's source: Detected
 * for the platform's resolver, Derived for the one built into this program.
 */
#include "internal/core/resolve/walk.hpp"

namespace vantrel::core::resolve {
namespace {

// Why the system view's row does or does not speak for the hosts file; only
// a view derived inside this program needs saying.
std::string SourcesNote(const Input& in, bool derived) {
  if (!derived) return {};
  // Tested before Declared, so that a failed read is not taken for a system that records no order.
  if (in.SourcesError) return ", and where this system looks names up could not be read, so this row does not say";
  if (!in.Sources.Declared) {
    return ", and this system records no order of its own for name sources, so that order is the platform default";
  }
  if (in.Sources.ConsultsHostsFile()) {
    return ", which looks in the hosts file as well as in DNS - our own view never does, under any configuration";
  }
  return ", which does not look in the hosts file, so neither view does";
}

std::string SystemSummaryOf(const Input& in, const SystemAnswer& a) {
  const bool derived = !a.ViaPlatform;
  const std::string how = derived ? "through the resolver built into this program, because the platform's own was not used"
                                  : "through the resolver this platform uses";
  // Tested first because an empty address list alone is ambiguous: with NoAnswer empty, it means
  // the name was looked up and has no address.
  if (!a.NoAnswer.Empty()) {
    return fmt::format("the system view got no answer for {} {}: {}", in.Name, how, a.NoAnswer.Meaning());
  }
  // A known file already explains where the addresses came from, so SourcesNote is left out here.
  if (!a.Addresses.empty() && !a.From.empty()) {
    return fmt::format("the system view resolved {} to {} address(es) {}, which took them from {} rather than from DNS",
                       in.Name, a.Addresses.size(), how, a.From);
  }
  if (!a.Addresses.empty()) {
    return fmt::format("the system view resolved {} to {} address(es) {}{}", in.Name, a.Addresses.size(), how,
                       SourcesNote(in, derived));
  }
  return fmt::format("the system view found no address for {} {}{}", in.Name, how, SourcesNote(in, derived));
}

report::Finding SystemFinding(const Input& in, SystemAnswer a, base::Duration elapsed) {
  // The summary counts a.Addresses, so it is made before the list is moved into the row below.
  report::Finding f{.Kind = report::FindingKind::NameResolution,
                    .Summary = SystemSummaryOf(in, a),
                    .Source = a.ViaPlatform ? report::Source::Detected : report::Source::Derived};
  f.NameResolution = report::NameResolution{.Name = in.Name,
                                            .View = report::ResolutionView::System,
                                            .NoAnswer = a.NoAnswer,
                                            .Addresses = std::move(a.Addresses),
                                            .DurationMS = base::Milliseconds(elapsed)};
  return f;
}

}  // namespace

SystemAsked AskSystem(const base::Context& ctx, const Input& in, int queriesLeft) {
  const base::Duration limit = LimitFor(ctx, in.PerQuery, queriesLeft);
  // No time is left: the lookup is not called, and the row says NotAsked with a duration of 0 and
  // no file.
  if (limit == base::Duration::zero()) {
    return {SystemFinding(in, SystemAnswer{.NoAnswer = report::NoAnswer::NotAsked}, base::Duration::zero()), {}};
  }
  base::CancelScope scope = QueryScope(ctx, limit);
  const base::Instant start = in.Now();
  SystemAnswer a = in.System(scope.ctx(), in.Name);
  // Copied out before `a` is moved into SystemFinding, whose row names the file only in its
  // summary.
  std::string from = a.From;
  return {SystemFinding(in, std::move(a), ElapsedBetween(start, in.Now())), std::move(from)};
}

}  // namespace vantrel::core::resolve
