/*
 * Asks one runtime family for its rows under a time limit and folds what can happen, be it rows,
 * an error, an exception or no time left, into one Answer.
 */
#include "internal/core/trust/family.hpp"

#include <exception>

#include <fmt/format.h>

#include "internal/core/fanout/limit.hpp"

namespace vantrel::core::trust {
namespace {

base::Error FellOver(std::string_view what) {
  return base::Errorf("it fell over inside this program: {}", what);
}

void AskProbe(const base::Context& ctx, const Family& family, const Chain& chain, Answer& a) {
  try {
    auto rows = family.probe(ctx, chain);
    if (rows) {
      a.rows = std::move(*rows);
    } else {
      a.err = rows.error();
    }
  } catch (const std::exception& failure) {
    a.err = FellOver(failure.what());
  } catch (...) {
    a.err = FellOver("a failure that carried no description");
  }
}

}  // namespace

const base::Error ErrNoTimeLeft =
    base::Error::New("this layer had no time left to ask, so this store was never read");

Answer AskFamily(const base::Context& ctx, const Input& in, const Family& family, const Chain& chain) {
  Answer a{family.descriptor, {}, {}, false};
  const base::Duration limit = fanout::LimitFor(ctx, in.PerProbe);
  // Zero means the layer's time is spent, so the probe is not started at all.
  if (limit == base::Duration::zero()) {
    a.err = ErrNoTimeLeft;
    a.timedOut = true;
    return a;
  }
  base::CancelScope scope =
      limit == fanout::Unlimited ? base::WithCancel(ctx) : base::WithTimeout(ctx, limit);
  AskProbe(scope.ctx(), family, chain, a);
  // Looks at both the scope and the error. A probe that returns rows just after its deadline keeps
  // them and is still marked as timed out.
  a.timedOut = base::Is(scope.ctx().Err(), base::DeadlineExceeded) ||
               base::Is(a.err, base::DeadlineExceeded);
  // An Answer with an error carries no rows.
  if (a.err) a.rows.clear();
  return a;
}

}  // namespace vantrel::core::trust
