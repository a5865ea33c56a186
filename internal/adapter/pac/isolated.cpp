/*
 * Runs one script in a separate child process and turns whatever happens into a result. Evaluate
 * works out the time left, refuses oversized scripts early, starts the child, holds the
 * conversation and then waits for the exit. Settle picks the outcome from the child's answer, its
 * exit code, the clock and its error output. Every return passes through WithRecord, which puts in
 * the parent's list of lookups.
 */
#include "internal/adapter/pac/isolated.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace vantrel::adapter::pac {
namespace {

using core::pac::Outcome;
using core::pac::Result;

Result Failed(std::string detail) {
  return Result{.Outcome = Outcome::EvaluatorFailed, .Detail = std::move(detail)};
}

Result CouldNotStart() {
  return Failed("the PAC file was not run: the process this program runs PAC files in could not be started");
}

// The parent's own record of lookups is the one to trust: the child could
// say anything about what it asked.
Result WithRecord(Result r, const BoundedLookups* lookups) {
  // Without a resolver the list is emptied, whatever the child claimed. The two flags below are
  // merged instead: the parent can raise them but does not clear one the child set.
  r.Asked = lookups ? lookups->asked() : std::vector<std::string>{};
  r.LookupsExhausted = r.LookupsExhausted || (lookups && lookups->exhausted());
  r.LookupsFailed = r.LookupsFailed || (lookups && lookups->failed());
  return r;
}

// Nanoseconds since 1970, saturated outside the years int64 can count.
std::int64_t UnixNanos(const base::Instant& t) {
  constexpr std::int64_t kBillion = 1000000000;
  // One second is held back so that adding the nanoseconds cannot overflow: the largest sum is
  // 9223372035999999999, just under the int64 maximum.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / kBillion - 1;
  const std::int64_t seconds = std::clamp(t.Unix(), -kMost, kMost);
  return seconds * kBillion + t.Nanos();
}

base::Duration BudgetWithin(const base::Context& ctx, base::Duration budget) {
  if (auto left = ctx.Remaining()) budget = std::min(budget, *left);
  // A deadline already past leaves negative time, which is sent as zero.
  return std::max(budget, base::Duration::zero());
}

Request RequestFor(const Isolated& e, std::string_view source, std::string_view raw_url,
                   std::string_view host, base::Duration budget, bool resolver) {
  const Sandbox& s = e.Sandbox;
  Request r{
      .protocol = protocolVersion,
      .program = e.Program,
      .source = std::string(source),
      .url = std::string(raw_url),
      .host = std::string(host),
      .budget_ns = budget.count(),
      .ceiling = s.Ceiling,
      .max_source = s.MaxSource,
      .max_stack = s.MaxStack,
      .max_lookups = s.MaxLookups,
      .max_answer = s.MaxAnswer,
      .max_directives = s.MaxDirectives,
      .resolver = resolver,
      .clock = static_cast<bool>(s.Ports.Now),
  };
  if (r.clock) r.now_unix_ns = UnixNanos(s.Ports.Now());
  return r;
}

// Step 12's table, first match wins.
Result Settle(Conversation talk, int code, bool ranOut, const HeadWriter& stderrHead) {
  // An accepted answer wins even if time ran out meanwhile. The memory exit code is tested before
  // the clock, so a child stopped for memory is not reported as slow.
  if (talk.result) return std::move(*talk.result);
  if (code == ExitMemory) {
    return Result{.Outcome = Outcome::MemoryCeiling,
                  .Detail = "the PAC file was stopped for holding more memory than this run allows"};
  }
  if (ranOut || code == ExitDeadline) {
    return Result{.Outcome = Outcome::TimeLimit,
                  .Detail = "the PAC file was stopped for running past the time this run allows"};
  }
  if (!talk.problem.empty()) return Failed(std::move(talk.problem));
  std::string detail = fmt::format("the process running the PAC file ended before it answered, with exit code {}", code);
  if (std::string line = FirstLine(stderrHead.Head()); !line.empty()) detail += ": " + line;
  return Failed(std::move(detail));
}

}  // namespace

Result Isolated::Evaluate(const base::Context& ctx, std::string_view source, std::string_view raw_url,
                          std::string_view host) const {
  const base::Duration budget = BudgetWithin(ctx, Sandbox.Budget);
  // The child is told the bare budget and ended after budget plus allowance, leaving it time to
  // stop by itself and say why.
  base::CancelScope running = base::WithTimeout(ctx, budget + Allowance);
  const auto lookups = Bounded(Sandbox.Ports, static_cast<int>(Sandbox.MaxLookups));
  // The child would refuse it unread: no process is started, and no
  // megabyte piped, for that.
  if (auto refused = Oversized(source, Sandbox.MaxSource)) return WithRecord(*refused, lookups.get());
  if (!Start) return WithRecord(CouldNotStart(), lookups.get());
  auto stderrHead = std::make_shared<HeadWriter>();
  auto child = Start(running.ctx(), [stderrHead](std::string_view bytes) { return stderrHead->Write(bytes); });
  if (!child) return WithRecord(CouldNotStart(), lookups.get());
  const Request request = RequestFor(*this, source, raw_url, host, budget, lookups != nullptr);
  Conversation talk = Converse(child->In, *child->Out, request, lookups.get(), Sandbox);
  child->CloseIn();
  // Read before the Cancel below, which also marks the context done; the other way round, every
  // run without an answer would look like a timeout.
  const bool ranOut = running.ctx().Done();
  // Without an accepted answer nothing more is wanted from the child, so it is ended now instead
  // of making Wait sit out the remaining time.
  if (!talk.result) running.Cancel();
  const int code = child->Wait();
  return WithRecord(Settle(std::move(talk), code, ranOut, *stderrHead), lookups.get());
}

}  // namespace vantrel::adapter::pac
