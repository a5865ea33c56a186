/*
 * Takes one evaluation from raw script text to a filled-in result. Evaluate wraps Run, which
 * checks the source size, starts an engine, injects the helpers and lets RunFindProxy load and
 * call the script while a second thread watches the budget. That thread and the script share the
 * Evaluation, so the thread is joined before Finish copies the recorded lookups, unanswered
 * helpers and clock use into the result. A stop recorded in the engine outranks whatever the
 * script returned or threw.
 */
#include "internal/adapter/pac/sandbox.hpp"

#include <chrono>
#include <exception>
#include <stop_token>
#include <thread>

#include <fmt/format.h>

#include "internal/adapter/pac/evaluation.hpp"

namespace vantrel::adapter::pac {
namespace {

using core::pac::Outcome;
using core::pac::Result;

constexpr auto kTick = std::chrono::milliseconds(1);

Result Malformed(std::string detail) {
  Result r;
  r.Outcome = Outcome::Malformed;
  r.Detail = std::move(detail);
  return r;
}

// Whole milliseconds, with the rest cut off: 10 s and 250,900,000 ns give 10250.
double UnixMs(const base::Instant& t) {
  return static_cast<double>(t.Unix()) * 1000.0 + static_cast<double>(t.Nanos() / 1000000);
}

// Polls the budget every tick and stops the engine once it is spent. Memory
// needs no polling: the engine's allocator refuses growth past the ceiling.
std::jthread Stopwatch(const Evaluation& ev) {
  // Holds ev by reference, so the thread must be joined before ev is destroyed.
  return std::jthread([&ev](std::stop_token done) {
    while (!done.stop_requested()) {
      if (ev.Expired()) {
        ev.engine.Interrupt(Stop::Time);
        return;
      }
      std::this_thread::sleep_for(kTick);
    }
  });
}

void Finish(const Evaluation& ev, Result& r, bool read_clock) {
  std::vector<std::string> unanswered;
  for (std::size_t i = 0; i < kHelperNames.size(); ++i) {
    if (ev.unanswered[i]) unanswered.emplace_back(kHelperNames[i]);
  }
  // Walking kHelperNames by index gives table order, whatever order the script called in.
  r.Unanswered = std::move(unanswered);
  r.Asked = ev.lookups ? ev.lookups->asked() : std::vector<std::string>{};
  r.LookupsExhausted = ev.lookups && ev.lookups->exhausted();
  r.LookupsFailed = ev.lookups && ev.lookups->failed();
  r.UsedClock = ev.clock_used || read_clock;
}

// Steps 8 to 11: load the script, find FindProxyForURL, call it, read it.
Result RunFindProxy(Evaluation& ev, std::string_view source, std::string_view raw_url,
                    std::string_view host) {
  duk_context* ctx = ev.engine.ctx();
  const bool loaded = Protected(ctx, [source](duk_context* c) {
    // The compile call takes the file name from the engine's stack, so it is pushed first.
    duk_push_string(c, "");
    duk_compile_lstring_filename(c, 0, source.data(), source.size());
    duk_call(c, 0);
    return 0;
  });
  if (!loaded) return OutcomeOf(ev, "the PAC file could not be loaded");
  duk_pop(ctx);
  // A script can catch the error a stop raises and then finish normally, so success alone does not
  // prove it stayed within its limits.
  if (auto stopped = Stopped(ev, "the PAC file could not be loaded")) return *stopped;

  constexpr std::string_view kAnswering = "the PAC file failed while answering";
  if (!Protected(ctx, [](duk_context* c) { return duk_get_global_string(c, "FindProxyForURL"), 1; })) {
    return OutcomeOf(ev, kAnswering);
  }
  if (!duk_is_function(ctx, -1)) {
    return Malformed("the PAC file defines no FindProxyForURL function, so there is nothing to ask");
  }
  const bool called = Protected(ctx, [raw_url, host](duk_context* c) {
    // Calling consumes the function and its arguments, so a copy is called and the original stays
    // below.
    duk_dup(c, -1);
    duk_push_lstring(c, raw_url.data(), raw_url.size());
    duk_push_lstring(c, host.data(), host.size());
    duk_call(c, 2);
    return 1;
  });
  if (!called) return OutcomeOf(ev, kAnswering);
  if (auto stopped = Stopped(ev, kAnswering)) return *stopped;
  Result r = Read(ev);
  if (r.Outcome == Outcome::Answered || r.Outcome == Outcome::NoAnswer ||
      r.Outcome == Outcome::TooLarge) {
    r.UsedRandomness = ev.engine.UsedRandomness();
  }
  return r;
}

Result Run(const Sandbox& box, const base::Context& ctx, std::string_view source,
           std::string_view raw_url, std::string_view host) {
  if (auto refused = Oversized(source, box.MaxSource)) return *refused;
  // Taken before the engine is built, so start-up and helper injection spend the budget too.
  const base::SteadyTime deadline = std::chrono::steady_clock::now() + box.Budget;
  std::unique_ptr<Engine> engine = Engine::Make(static_cast<long>(box.MaxStack));
  if (!engine) return Malformed("the sandbox could not be built: the JavaScript engine could not be started");

  bool read_clock = false;
  if (box.Ports.Now) {
    // Date reads the port afresh each time and sets read_clock; the helpers use a pinned instant
    // and set ev.clock_used. Finish joins the two.
    engine->SetClock([&read_clock, now = box.Ports.Now] {
      read_clock = true;
      return UnixMs(now());
    });
  }
  Evaluation ev(box, ctx, deadline, *engine);
  if (base::Error err = Inject(ev)) return Malformed("the sandbox could not be built: " + err.Message());

  // Comes after Inject, so the memory the helpers take is not charged to the script.
  engine->LimitGrowth(box.Ceiling);
  // Declared after ev, so if RunFindProxy throws, the jthread destructor stops and joins the
  // thread while ev still exists.
  std::jthread stopwatch = Stopwatch(ev);
  Result r = RunFindProxy(ev, source, raw_url, host);
  stopwatch.request_stop();
  stopwatch.join();
  Finish(ev, r, read_clock);
  return r;
}

}  // namespace

std::optional<Result> Oversized(std::string_view source, std::int64_t maxSource) {
  // A source of exactly maxSource bytes is accepted.
  if (static_cast<std::int64_t>(source.size()) <= maxSource) return std::nullopt;
  Result r;
  r.Outcome = Outcome::TooLarge;
  r.Detail = fmt::format(
      "the PAC file is {} bytes and this run accepts at most {}, so it was refused before it was parsed",
      source.size(), maxSource);
  return r;
}

// Asked from the stopwatch thread and, during shExpMatch, from the script's own thread.
bool Evaluation::Expired() const { return ctx.Done() || std::chrono::steady_clock::now() > deadline; }

Sandbox DiagnosisSandbox() {
  Sandbox s;
  s.Budget = std::chrono::milliseconds(700);
  s.Ceiling = 64 << 20;
  s.MaxSource = 1 << 20;
  s.MaxStack = 2000;
  s.MaxLookups = 4;
  s.MaxAnswer = 16 << 10;
  s.MaxDirectives = 64;
  return s;
}

Result Sandbox::Evaluate(const base::Context& ctx, std::string_view source, std::string_view raw_url,
                         std::string_view host) const {
  try {
    return Run(*this, ctx, source, raw_url, host);
  } catch (const std::exception& e) {
    return Malformed(fmt::format("the PAC evaluator fell over inside this program: {}", e.what()));
  } catch (...) {
    return Malformed("the PAC evaluator fell over inside this program: an unknown fault");
  }
}

base::Error errNoSuchHelper(std::string_view name) {
  return base::Errorf(
      "the helper {} is named in helperNames but not built, so the sandbox would be missing one of the twelve",
      name);
}

}  // namespace vantrel::adapter::pac
