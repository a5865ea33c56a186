/*
 * Turns the state an engine is left in into a result with one sentence. OutcomeOf serves a failed
 * protected call, with the thrown value on top of the engine's stack; Stopped serves a call that
 * succeeded; Read converts the returned value, checks its limits and parses it. All three go
 * through OfStop, so a recorded stop gives the same outcome whether the script failed, caught the
 * error or returned normally.
 */
#include <fmt/format.h>

#include "internal/adapter/pac/evaluation.hpp"
#include "internal/base/peer_text.hpp"
#include "internal/core/pac/directives.hpp"

namespace vantrel::adapter::pac {
namespace {

using core::pac::Outcome;
using core::pac::Result;

Result Ended(Outcome o, std::string detail) {
  Result r;
  r.Outcome = o;
  r.Detail = std::move(detail);
  return r;
}

std::optional<Result> OfStop(Stop stop, std::string_view context) {
  switch (stop) {
    case Stop::None: return std::nullopt;
    case Stop::Memory:
      return Ended(Outcome::MemoryCeiling,
                   fmt::format("{}: it was stopped for allocating past the ceiling this run allows", context));
    case Stop::Time:
      return Ended(Outcome::TimeLimit,
                   fmt::format("{}: it was stopped for running past the time this run allows", context));
    case Stop::Stack:
      return Ended(Outcome::StackLimit,
                   fmt::format("{}: it recursed past the call stack limit this run allows", context));
  }
  // Reached only if stop holds a value outside the enumerators.
  return std::nullopt;
}

// The thrown value's text and, when script code threw it, where.
std::string Describe(const Evaluation& ev) {
  duk_context* ctx = ev.engine.ctx();
  duk_size_t n = 0;
  // The safe conversion does not throw even when the value's own conversion does, which matters
  // because this runs outside Protected.
  const char* p = duk_safe_to_lstring(ctx, -1, &n);
  const std::string said = FromEngineText(std::string_view(p, n));
  const std::optional<ThrowSite>& site = ev.engine.LastThrow();
  if (!site) return said;
  // The engine counts lines only, so the column is always 0.
  return fmt::format("{} at {} ({}:{}:0)", said, site->function,
                     site->source.empty() ? "<eval>" : site->source, site->line);
}

}  // namespace

Result OutcomeOf(const Evaluation& ev, std::string_view context) {
  // A stop may surface as an ordinary thrown error, such as CallHelper's range error, so it is
  // checked first and the thrown text is then ignored.
  if (std::optional<Result> r = OfStop(ev.engine.Stopped(), context)) return *r;
  // The thrown value is the script's to choose, its length too.
  return Ended(Outcome::Malformed, base::CapPeerText(fmt::format("{}: {}", context, Describe(ev))));
}

std::optional<Result> Stopped(const Evaluation& ev, std::string_view context) {
  return OfStop(ev.engine.Stopped(), context);
}

Result Read(Evaluation& ev) {
  duk_context* ctx = ev.engine.ctx();
  // Checked before conversion, which would otherwise yield the words null or undefined as an
  // answer.
  if (duk_is_null_or_undefined(ctx, -1)) {
    return Ended(Outcome::NoAnswer, "the PAC file returned no answer for this URL");
  }
  std::string raw;
  constexpr std::string_view kAnswering = "the PAC file failed while answering";
  // A value that cannot be converted to text raises an engine error, so the conversion is
  // protected as well.
  const bool converted = Protected(ctx, [&raw](duk_context* c) {
    raw = TextAt(c, -1);
    return 0;
  });
  if (!converted) return OutcomeOf(ev, kAnswering);
  duk_pop(ctx);
  if (std::optional<Result> r = Stopped(ev, kAnswering)) return *r;

  const auto& box = ev.box;
  // Counts bytes of the converted text, not characters, and comes before parsing so that an
  // oversized answer is never split. Both TooLarge results leave Raw empty.
  if (static_cast<std::int64_t>(raw.size()) > box.MaxAnswer) {
    return Ended(Outcome::TooLarge, fmt::format("the PAC file returned an answer of {} bytes and this run reads at most {}",
                                                raw.size(), box.MaxAnswer));
  }
  std::vector<core::pac::Directive> entries = core::pac::ParseDirectives(raw);
  if (static_cast<std::int64_t>(entries.size()) > box.MaxDirectives) {
    return Ended(Outcome::TooLarge, fmt::format("the PAC file returned {} entries and this run reads at most {}",
                                                entries.size(), box.MaxDirectives));
  }
  Result r;
  // Text without entries, such as ' ; ;', is NoAnswer but keeps its Raw, unlike null.
  if (entries.empty()) {
    r = Ended(Outcome::NoAnswer, "the PAC file returned an empty answer for this URL");
  } else {
    r.Outcome = Outcome::Answered;
    r.Directives = std::move(entries);
  }
  r.Raw = std::move(raw);
  return r;
}

}  // namespace vantrel::adapter::pac
