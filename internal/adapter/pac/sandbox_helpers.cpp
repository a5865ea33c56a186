/*
 * Builds the helper functions a PAC script may call and defines them as globals in the engine.
 * Inject first fills ev.helper_ports, then has Table pair each name with a body, copies the bodies
 * into a vector in kHelperNames order, and registers CallHelper once per name with the index as
 * its magic number. A call from the script therefore goes through CallHelper to the body at that
 * index, which reads its arguments, asks core::pac and pushes one result. The bodies refer to the
 * Evaluation, so it must outlive every call.
 */
#include <time.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "internal/adapter/pac/evaluation.hpp"
#include "internal/core/pac/helpers.hpp"

namespace vantrel::adapter::pac {
namespace {

namespace cp = core::pac;

// A helper's body: reads its arguments from the engine's stack, pushes one
// result, and returns 1.
using Native = std::function<duk_ret_t(duk_context*)>;

struct Helper {
  int nargs;  // DUK_VARARGS for the time helpers
  Native body;
};

std::string Text(duk_context* ctx, duk_idx_t i) { return TextAt(ctx, i); }

duk_ret_t Bool(duk_context* ctx, bool b) {
  duk_push_boolean(ctx, b);
  return 1;
}

duk_ret_t String(duk_context* ctx, std::string_view s) {
  duk_push_lstring(ctx, s.data(), s.size());
  return 1;
}

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3; NaN, which undefined converts to, gives
// 0. Both bounds are 2^63 in size, and values at or past them, infinities included, are clamped
// because casting an out-of-range double is undefined behaviour.
std::int64_t IntegerOf(duk_context* ctx, duk_idx_t i) {
  const double d = std::trunc(duk_to_number(ctx, i));
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::vector<cp::Argument> ArgumentsOf(duk_context* ctx) {
  std::vector<cp::Argument> args;
  const duk_idx_t n = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < n; ++i) {
    // Only real strings stay text: '12' arrives as text and 12 as a number, and true becomes the
    // number 1.
    if (duk_is_string(ctx, i)) {
      args.push_back({.Text = Text(ctx, i), .IsText = true});
    } else {
      args.push_back({.Number = IntegerOf(ctx, i)});
    }
  }
  return args;
}

using TimeMethod = cp::Understood (*)(const cp::Ports&, std::span<const cp::Argument>);

Helper TimeHelper(const Evaluation& ev, std::string_view name, TimeMethod method) {
  // With DUK_VARARGS the engine's stack holds exactly the arguments passed, so ArgumentsOf can
  // count them. The fixed counts of the other helpers make the engine fill missing arguments with
  // undefined and drop extra ones.
  return {DUK_VARARGS, [&ev, name, method](duk_context* ctx) {
            const cp::Understood u = method(ev.helper_ports, ArgumentsOf(ctx));
            if (!u.understood) {
              const std::string m =
                  fmt::format("vantrel does not understand this form of {} and will not guess an answer", name);
              // Raises a script TypeError and does not return; the text goes through %s so that it
              // is never read as a format.
              duk_type_error(ctx, "%s", m.c_str());
            }
            return Bool(ctx, u.answer);
          }};
}

std::map<std::string_view, Helper> Table(Evaluation& ev) {
  const cp::Ports& p = ev.helper_ports;
  // Notes a helper called while its port is absent, on every call.
  const auto note = [&ev](std::size_t index, bool present) {
    if (!present) ev.unanswered.set(index);
  };
  std::map<std::string_view, Helper> t;
  t["isPlainHostName"] = {1, [](duk_context* c) { return Bool(c, cp::IsPlainHostName(Text(c, 0))); }};
  t["dnsDomainIs"] = {2, [](duk_context* c) { return Bool(c, cp::DNSDomainIs(Text(c, 0), Text(c, 1))); }};
  t["localHostOrDomainIs"] = {
      2, [](duk_context* c) { return Bool(c, cp::LocalHostOrDomainIs(Text(c, 0), Text(c, 1))); }};
  t["isResolvable"] = {1, [&p, note](duk_context* c) {
                         note(HelperIndex("isResolvable"), static_cast<bool>(p.Resolve));
                         return Bool(c, cp::IsResolvable(p, Text(c, 0)));
                       }};
  t["isInNet"] = {3, [&p, note](duk_context* c) {
                    note(HelperIndex("isInNet"), static_cast<bool>(p.Resolve));
                    return Bool(c, cp::IsInNet(p, Text(c, 0), Text(c, 1), Text(c, 2)));
                  }};
  t["dnsResolve"] = {1, [&p, note](duk_context* c) {
                       note(HelperIndex("dnsResolve"), static_cast<bool>(p.Resolve));
                       std::optional<std::string> a = cp::DNSResolve(p, Text(c, 0));
                       if (!a) {
                         // A failed lookup reaches the script as null, not as an empty string.
                         duk_push_null(c);
                         return duk_ret_t{1};
                       }
                       return String(c, *a);
                     }};
  t["myIpAddress"] = {0, [&p, note](duk_context* c) {
                        note(HelperIndex("myIpAddress"), static_cast<bool>(p.LocalAddress));
                        return String(c, cp::MyIPAddress(p).address);
                      }};
  t["dnsDomainLevels"] = {1, [](duk_context* c) {
                            duk_push_int(c, cp::DNSDomainLevels(Text(c, 0)));
                            return duk_ret_t{1};
                          }};
  t["shExpMatch"] = {2, [&ev](duk_context* c) {
                       const std::string text = Text(c, 0), pattern = Text(c, 1);
                       // The match is one long native call, so it polls the budget itself. An
                       // unfinished match records the stop here, and the value pushed below no
                       // longer matters, since the recorded stop decides the outcome.
                       const cp::Matched m = cp::ShExpMatchUntil(text, pattern, [&ev] { return ev.Expired(); });
                       if (!m.finished) ev.engine.Interrupt(Stop::Time);
                       return Bool(c, m.matched);
                     }};
  t["weekdayRange"] = TimeHelper(ev, "weekdayRange", cp::WeekdayRange);
  t["dateRange"] = TimeHelper(ev, "dateRange", cp::DateRange);
  t["timeRange"] = TimeHelper(ev, "timeRange", cp::TimeRange);
  return t;
}

// Every helper is this one native; its magic number picks the body.
duk_ret_t CallHelper(duk_context* ctx) {
  // A loop of helper calls ends at the next call once the engine is stopped.
  if (Engine::Of(ctx).Stopped() != Stop::None) duk_range_error(ctx, "execution timeout");
  // Inject sets user to this vector, whose order matches the magic numbers.
  auto* bodies = static_cast<std::vector<Native>*>(Engine::Of(ctx).user);
  return (*bodies)[static_cast<std::size_t>(duk_get_current_magic(ctx))](ctx);
}

}  // namespace

base::Instant InLocalZone(base::Instant t) {
  const time_t secs = static_cast<time_t>(t.Unix());
  struct tm local {};
  if (::localtime_r(&secs, &local) == nullptr) return t;
  // Uses the zone offset in force at t itself, daylight saving included: noon UTC in December
  // under PST8PDT has offset -28800 and reads as 04:00.
  return t.In(static_cast<std::int32_t>(local.tm_gmtoff));
}

base::Error Inject(Evaluation& ev) {
  ev.helper_ports.LocalAddress = ev.box.Ports.LocalAddress;
  if (ev.lookups) {
    // Helpers reach the resolver only through ev.lookups, which is what records and limits the
    // names asked.
    ev.helper_ports.Resolve = [l = ev.lookups](std::string_view name) { return l->Lookup(name); };
  }
  if (ev.box.Ports.Now) {
    // One instant for every helper call, read once.
    ev.helper_ports.Now = [&ev, pinned = InLocalZone(ev.box.Ports.Now())] {
      ev.clock_used = true;
      return pinned;
    };
  }
  std::map<std::string_view, Helper> table = Table(ev);
  auto bodies = std::make_shared<std::vector<Native>>();
  for (std::string_view name : kHelperNames) {
    auto it = table.find(name);
    // Checked for every name before anything is defined, so table.at below cannot miss.
    if (it == table.end()) return errNoSuchHelper(name);
    bodies->push_back(it->second.body);
  }
  // ev keeps the vector alive; the engine holds only the raw pointer set on the next line. The
  // table itself ends with this function.
  ev.bodies = bodies;
  ev.engine.user = bodies.get();
  duk_context* ctx = ev.engine.ctx();
  // Defining a function allocates and can raise an engine error, so the whole loop runs protected.
  const bool defined = Protected(ctx, [&table](duk_context* c) {
    for (std::size_t i = 0; i < kHelperNames.size(); ++i) {
      const std::string name(kHelperNames[i]);
      duk_push_c_function(c, CallHelper, table.at(kHelperNames[i]).nargs);
      duk_set_magic(c, -1, static_cast<duk_int_t>(i));
      duk_put_global_string(c, name.c_str());
    }
    return 0;
  });
  if (!defined) {
    duk_size_t n = 0;
    const char* p = duk_safe_to_lstring(ctx, -1, &n);
    // Copied before the pop, because p points into a string the engine owns.
    const std::string why = FromEngineText(std::string_view(p, n));
    duk_pop(ctx);
    return base::Errorf("the engine refused a helper: {}", why);
  }
  duk_pop(ctx);
  return {};
}

}  // namespace vantrel::adapter::pac
