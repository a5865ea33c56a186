/*
 * Puts one DNS question to one resolver and turns the outcome, whether reply, failure or silence,
 * into a report finding. AskOne works out a time limit with LimitFor, AskResolver performs the
 * exchange under that limit, and FindingOf writes the resulting Answer up with a summary sentence.
 * A limit of zero skips the exchange altogether and gives a NotAsked finding. The limit, scope and
 * elapsed-time helpers also serve the system lookup, so both kinds of query follow the same time
 * rules.
 */
#include <algorithm>

#include "internal/base/duration.hpp"
#include "internal/core/resolve/walk.hpp"

namespace vantrel::core::resolve {
namespace {

using report::NoAnswer;

// An empty noAnswer marks a reply that was parsed; code, truncated and addresses are filled only
// in that case.
struct Answer {
  std::string code{};
  NoAnswer noAnswer{};
  bool truncated = false;
  bool stray = false;  // a readable reply answered another question
  std::vector<std::string> addresses{};
  base::Duration elapsed{0};
};

// The exchange's own timeout and an expired context deadline both count as Timeout. An error that
// matches none of the tests ends up as TransportError.
NoAnswer ReasonFor(const base::Error& err) {
  if (base::Is(err, ErrRefused)) return NoAnswer::RefusedByRule;
  if (base::Is(err, ErrTimeout) || base::Is(err, base::DeadlineExceeded)) return NoAnswer::Timeout;
  return NoAnswer::TransportError;
}

std::string SummaryOf(const Input& in, const std::string& resolver, dnsmsg::Type type, const Answer& a) {
  if (!a.noAnswer.Empty()) {
    // The finding's NoAnswer field says UnreadableAnswer for a stray reply too, so this sentence
    // is what tells the two apart.
    std::string why = a.stray ? "a readable reply arrived answering a different question than the one this "
                                "program asked, so it was not taken as this resolver's answer"
                              : a.noAnswer.Meaning();
    return fmt::format("{} gave no answer for {} {}: {}", resolver, in.Name, type.String(), why);
  }
  return fmt::format("{} answered {} for {} {}{}", resolver, a.code, in.Name, type.String(),
                     a.truncated ? " (truncated, so this list may be short)" : "");
}

report::Finding FindingOf(const Input& in, const std::string& resolver, dnsmsg::Type type, Answer a) {
  // The summary reads the code and the addresses' truncation flag from `a`, so it has to be built
  // before the moves below empty `a`.
  report::Finding f{.Kind = report::FindingKind::NameResolution,
                    .Summary = SummaryOf(in, resolver, type, a),
                    .Source = report::Source::Detected};
  f.NameResolution = report::NameResolution{.Name = in.Name,
                                            .View = report::ResolutionView::Direct,
                                            .Resolver = resolver,
                                            .QueryType = type.String(),
                                            .ResponseCode = std::move(a.code),
                                            .NoAnswer = a.noAnswer,
                                            .Addresses = std::move(a.addresses),
                                            .DurationMS = base::Milliseconds(a.elapsed)};
  return f;
}

Answer AskResolver(const base::Context& ctx, const Input& in, const std::string& resolver, dnsmsg::Type type,
                base::Duration limit) {
  const std::optional<std::uint16_t> drawn = in.QueryID();
  if (!drawn) return Answer{.noAnswer = NoAnswer::TransportError};
  const std::uint16_t id = *drawn;
  auto query = dnsmsg::Query(id, in.Name, type);
  if (!query) return Answer{.noAnswer = NoAnswer::UnreadableAnswer};
  base::CancelScope scope = QueryScope(ctx, limit);
  // Read after the query is built, so the elapsed time covers the exchange alone.
  const base::Instant start = in.Now();
  auto reply = in.Exchange(scope.ctx(), resolver, *query);
  const base::Duration elapsed = ElapsedBetween(start, in.Now());
  if (!reply) return Answer{.noAnswer = ReasonFor(reply.error()), .elapsed = elapsed};
  // The reply is checked against the id, name and type that were sent; one that fails with
  // ErrNotOurs keeps its elapsed time and is marked stray.
  auto msg = dnsmsg::Parse(*reply, id, in.Name, type);
  if (!msg) {
    return Answer{.noAnswer = NoAnswer::UnreadableAnswer,
                  .stray = base::Is(msg.error(), dnsmsg::ErrNotOurs),
                  .elapsed = elapsed};
  }
  return Answer{.code = std::move(msg->ResponseCode),
                .truncated = msg->Truncated,
                .addresses = std::move(msg->Addresses),
                .elapsed = elapsed};
}

}  // namespace

base::Duration LimitFor(const base::Context& ctx, base::Duration perQuery, int queriesLeft) {
  std::optional<base::Duration> left = ctx.Remaining();
  // Without a deadline there is nothing to share out. A perQuery of 0 or less becomes kUnlimited,
  // not 0, because 0 would tell the callers not to ask.
  if (!left) return perQuery <= base::Duration::zero() ? kUnlimited : perQuery;
  if (*left <= base::Duration::zero()) return base::Duration::zero();
  // With 10 s left and 4 queries to go the share is 2.5 s: a perQuery of 2 s stays 2 s, while 3 s
  // or 0 gives 2.5 s. The last query gets all that is left, and the test also keeps a count of 0
  // from being a divisor.
  const base::Duration share = queriesLeft > 1 ? *left / queriesLeft : *left;
  return perQuery <= base::Duration::zero() || perQuery >= share ? share : perQuery;
}

base::CancelScope QueryScope(const base::Context& ctx, base::Duration limit) {
  // kUnlimited is a marker of -1, so it must be caught here and not be passed on as a timeout.
  return limit == kUnlimited ? base::WithCancel(ctx) : base::WithTimeout(ctx, limit);
}

base::Duration ElapsedBetween(const base::Instant& start, const base::Instant& end) {
  return std::max(end.Sub(start), base::Duration::zero());
}

Asked AskOne(const base::Context& ctx, const Input& in, const std::string& resolver, dnsmsg::Type type,
             int queriesLeft) {
  const base::Duration limit = LimitFor(ctx, in.PerQuery, queriesLeft);
  Answer a = limit == base::Duration::zero() ? Answer{.noAnswer = NoAnswer::NotAsked}
                                             : AskResolver(ctx, in, resolver, type, limit);
  // FindingOf puts truncation into the summary text only, so the flag is handed to the caller
  // beside the finding.
  const bool truncated = a.truncated;
  return Asked{FindingOf(in, resolver, type, std::move(a)), truncated};
}

}  // namespace vantrel::core::resolve
